// The crash soak: the real program, killed (SIGKILL) at random moments while
// it adds, renames and deletes locations as fast as keys come, and while it
// makes a new working directory at its first start. After every kill: every
// database intact, the data sound, the locations those the screen last showed
// changed by a whole number of the operations sent since (each is all or
// nothing, in order), and the restarted program lists them. On the test
// server the inventory lies there, and the checks read it there.
//
// Settings, from the environment:
//   INV_SOAK_KILLS         kills among adds, renames and deletes (default 4)
//   INV_SOAK_FIRST_STARTS  kills during a first start (default 2)
//   INV_SOAK_SEED          the seed (random when unset, printed on failure)
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "checks/data_model_references.h"
#include "checks/stored_data.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Names = std::set<std::string>;

// Bytes as xterm sends the keys.
const std::string INS = "\x1b[2~", DEL = "\x1b[3~", HOME = "\x1b[1~", FIRST_ROW = "\x1b[5;5~", ENTER = "\r";

std::string show(const Names& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return "{" + out + "}";
}

// The location names a screen shows: every name the soak gives has a letter and five digits.
Names names_on(const std::string& screen) {
  auto word = [&](std::size_t i) { return i < screen.size() && std::isalnum(static_cast<unsigned char>(screen[i])); };
  Names out;
  for (std::size_t i = 0; i + 6 <= screen.size(); ++i) {
    if ((i > 0 && word(i - 1)) || screen[i] < 'A' || screen[i] > 'Z' || word(i + 6)) continue;
    bool digits = true;
    for (std::size_t j = i + 1; j < i + 6; ++j) digits = digits && std::isdigit(static_cast<unsigned char>(screen[j]));
    if (digits) out.insert(screen.substr(i, 6));
  }
  return out;
}

class CrashSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    const char* s = std::getenv("INV_SOAK_SEED");
    seed_ = s && *s ? std::strtoull(s, nullptr, 10) : std::random_device{}();
    random_.seed(seed_);
    std::fprintf(stderr, "crash soak seed %llu\n", static_cast<unsigned long long>(seed_));
  }

  std::string where() const { return "crash soak seed " + std::to_string(seed_) + " (INV_SOAK_SEED repeats it)"; }

  // The program started in the folder; nullptr when tmux could not start it.
  std::unique_ptr<TmuxPane> start(const fs::path& dir) {
    PaneOptions o;
    o.name = "inv-soak";
    o.dir = dir;
    o.command = "env TERM=xterm-256color " INV_BINARY " .";
    return std::make_unique<TmuxPane>(o);
  }

  // Kills the program and waits until it is gone.
  static void kill_program(TmuxPane& p) {
    pid_t pid = p.program_pid("inv");
    if (pid > 0) kill(pid, SIGKILL);
    for (auto until = std::chrono::steady_clock::now() + 5s;
         process_alive(pid) && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(2ms);
  }

  // Every database intact, and with references the data sound; the locations stored.
  Names check_stored(const fs::path& dir, bool references = true) {
    StoredData data(dir);
    auto problems = data.check_databases();
    if (references)
      for (const auto& p : check_references(data)) problems.push_back(p);
    std::string all;
    for (const auto& p : problems) all += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << all << where();
    Names names;
    for (const auto& db : data.databases())
      if (auto t = data.table(db, "ROOM"))
        for (const auto& row : t->rows) names.insert(row[static_cast<std::size_t>(t->column("ROOM"))].text);
    return names;
  }

  // From a start to the location table, past the welcome page if it shows.
  void open_locations(TmuxPane& p) {
    ASSERT_TRUE(p.wait_until([](const std::string& s) {
      return s.find("Help: Welcome") != std::string::npos || s.find("File: Sample") != std::string::npos;
    })) << p.screen()
        << where();
    if (p.screen().find("Help: Welcome") != std::string::npos) {
      p.keys({"Escape"});
      ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen() << where();
    }
    p.keys({"s"});
    ASSERT_TRUE(p.wait_for(" Locations ")) << p.screen() << where();
    p.keys({"l"});
    ASSERT_TRUE(p.wait_for("Locate :")) << p.screen() << where();
  }

  // The table shows exactly these names.
  void expect_listed(TmuxPane& p, const Names& names) {
    EXPECT_TRUE(p.wait_until([&](const std::string& s) { return names_on(s) == names; }))
        << "expected " << show(names) << "\n"
        << p.screen() << where();
  }

  std::string new_name() {
    std::string digits = std::to_string(100000 + ++counter_ % 100000).substr(1);
    return static_cast<char>('A' + random_() % 26) + digits;
  }

  // One operation on the list: its keys, and the names after it.
  std::string operate(Names& names) {
    int op = static_cast<int>(random_() % 3);
    if (names.size() <= 2) op = 0;
    if (names.size() >= 10) op = 1 + static_cast<int>(random_() % 2);
    if (op == 0) {
      std::string name = new_name();
      names.insert(name);
      return INS + name + ENTER;
    }
    std::string first = *names.begin();
    names.erase(names.begin());
    if (op == 1) return FIRST_ROW + DEL + ENTER;  // the delete is confirmed with Enter
    std::string name = new_name();
    names.insert(name);
    std::string clear = HOME;
    for (int i = 0; i < 25; ++i) clear += DEL;
    return FIRST_ROW + ENTER + clear + name + ENTER;
  }

  uint64_t seed_ = 0;
  std::mt19937_64 random_;
  int counter_ = 0;
};

TEST_F(CrashSoak, KilledAmongAddsRenamesAndDeletesLosesNothingItShowed) {
  PaneFolder folder;
  Names shown;
  {
    auto p = start(folder.path());
    open_locations(*p);
    // An empty list starts an add at once.
    shown = {new_name(), new_name()};
    p->text(*shown.begin());
    p->keys({"Enter"});
    // After an add the page starts at the new record: Ctrl+PgUp shows them all.
    p->bytes(INS + *shown.rbegin() + ENTER + FIRST_ROW);
    expect_listed(*p, shown);
    kill_program(*p);
  }
  const long kills = env_number("INV_SOAK_KILLS", 4);
  // Where the kills came: before the burst's first operation was stored,
  // after its last, or among them.
  int before_all = 0, among = 0, after_all = 0;
  for (long kill = 0; kill < kills && !HasFailure(); ++kill) {
    auto p = start(folder.path());
    open_locations(*p);
    expect_listed(*p, shown);  // the restart lists them
    if (HasFailure()) break;
    // Bursts the program takes in full, each acknowledged by the screen, then
    // one that the kill cuts short.
    std::vector<Names> states;
    for (int burst = static_cast<int>(random_() % 3);; --burst) {
      states = {shown};
      std::string keys;
      Names names = shown;
      for (int n = 1 + static_cast<int>(random_() % 24); n > 0; --n) {
        keys += operate(names);
        states.push_back(names);
      }
      p->bytes(keys + FIRST_ROW);
      if (burst == 0) break;
      expect_listed(*p, names);
      if (HasFailure()) return;
      shown = names;
    }
    // The program takes a burst in a few milliseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(random_() % 20'000));
    kill_program(*p);
    p.reset();

    Names stored = check_stored(folder.path());
    bool whole = false;
    for (std::size_t i = 0; i < states.size() && !whole; ++i)
      if (states[i] == stored) {
        whole = true;
        ++(i == 0 ? before_all : i + 1 == states.size() ? after_all : among);
      }
    std::string expected;
    for (const Names& s : states) expected += "  " + show(s) + "\n";
    EXPECT_TRUE(whole) << "stored " << show(stored) << ", not one of the states the operations pass through:\n"
                       << expected << where();
    shown = stored;
  }
  std::fprintf(stderr, "crash soak: %ld kills, %d before a burst was stored, %d among its operations, %d after it\n",
               kills, before_all, among, after_all);
}

TEST_F(CrashSoak, KilledDuringAFirstStartLeavesAFolderThatStartsAndWholeFiles) {
  const std::string help = file_bytes(fs::path(INV_SOURCE_DIR) / "resources" / "ZUL.HLP");
  ASSERT_FALSE(help.empty());
  const long starts = env_number("INV_SOAK_FIRST_STARTS", 2);
  int before_help = 0, before_welcome = 0;  // where the kills came
  for (long n = 0; n < starts && !HasFailure(); ++n) {
    PaneFolder folder;
    {
      auto p = start(folder.path());
      std::this_thread::sleep_for(std::chrono::microseconds(random_() % 80'000));
      if (p->screen().find("Help: Welcome") == std::string::npos) ++before_welcome;
      kill_program(*p);
    }
    if (!fs::exists(folder.path() / "ZUL.HLP")) ++before_help;
    // What a start cut short left undone, the next start does.
    check_stored(folder.path(), false);
    if (fs::exists(folder.path() / "ZUL.HLP")) {
      EXPECT_TRUE(file_bytes(folder.path() / "ZUL.HLP") == help) << "a help file cut short; " << where();
    }
    auto p = start(folder.path());
    open_locations(*p);
    EXPECT_TRUE(file_bytes(folder.path() / "ZUL.HLP") == help) << where();
    kill_program(*p);
    check_stored(folder.path());
  }
  std::fprintf(stderr,
               "crash soak: %ld kills in a first start, %d before the help file was written, %d before the "
               "welcome page showed\n",
               starts, before_help, before_welcome);
}

}  // namespace
}  // namespace inv::test
