// The real program under tmux never hangs on a print: a print command that
// does not end is ended by Ctrl+C or Esc in the print box and by the
// terminal going away, a ports file that is a named pipe is refused at once,
// and a start that waits for a restore ends with its terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inv::test::TmuxPane;

// The child of pid whose command is name; 0 when there is none.
pid_t child_named(pid_t pid, const std::string& name) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (pid_t child = 0; children >> child;) {
    std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
    std::string command;
    comm >> command;
    if (command == name) return child;
  }
  return 0;
}

bool ends_within(pid_t pid, std::chrono::milliseconds limit) {
  for (auto until = std::chrono::steady_clock::now() + limit;
       inv::test::process_alive(pid) && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(20ms);
  return !inv::test::process_alive(pid);
}

// Nobody holds the folder's lock any more.
bool lock_free(const fs::path& dir) {
  const int fd = ::open((dir / "inv.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

class PrintWaitsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // The program in a folder whose ports file is `ports` (written by set_up),
  // at the destination menu of the Packing List of the Documents menu.
  std::unique_ptr<TmuxPane> at_the_destination_menu(const std::function<void(const fs::path&)>& set_up) {
    inv::test::PaneOptions o;
    o.name = "inv-print-waits-e2e";
    o.command = "env TERM=xterm-256color " INV_BINARY " .";
    auto p = std::make_unique<TmuxPane>(o);
    set_up(p->dir());
    EXPECT_TRUE(p->wait_for("Help: Welcome")) << p->screen();
    p->keys({"Escape"});
    EXPECT_TRUE(p->wait_for("File: Sample")) << p->screen();
    p->keys({"d"});
    EXPECT_TRUE(p->wait_for(" Packing List")) << p->screen();
    p->keys({"p"});
    EXPECT_TRUE(p->wait_for("Direct the report output to:")) << p->screen();
    return p;
  }
  // A print of one copy on LPT1 whose command sleeps: its box is up.
  std::unique_ptr<TmuxPane> printing_on_a_sleeper(pid_t& program, pid_t& sleeper) {
    auto p = at_the_destination_menu(
        [](const fs::path& dir) { std::ofstream(dir / "ports.txt", std::ios::trunc) << "LPT1 command sleep 20\n"; });
    p->keys({"p"});
    EXPECT_TRUE(p->wait_for("How many copies?")) << p->screen();
    p->keys({"F2"});
    EXPECT_TRUE(p->wait_for("Printing copy 1 of 1 on LPT1")) << p->screen();
    EXPECT_TRUE(p->wait_for("Esc or Ctrl+C stops it.")) << p->screen();
    program = p->program_pid("inv");
    for (auto until = std::chrono::steady_clock::now() + 5s; !sleeper && std::chrono::steady_clock::now() < until;) {
      sleeper = child_named(program, "sleep");
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_GT(sleeper, 0) << "the print command is not running";
    return p;
  }
};

class StopKey : public PrintWaitsE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(StopKey, EndsAPrintCommandThatDoesNotEndAndSaysSo) {
  pid_t program = 0, sleeper = 0;
  auto p = printing_on_a_sleeper(program, sleeper);
  const auto pressed = std::chrono::steady_clock::now();
  p->keys({GetParam()});
  ASSERT_TRUE(p->wait_for("LPT1: printing was stopped and sleep was ended.", 8s)) << p->screen();
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 5s);
  EXPECT_TRUE(ends_within(sleeper, 2s));
  // The program goes on: the message, the print form, the menu, the end.
  p->keys({"Enter"});
  ASSERT_TRUE(p->wait_gone("printing was stopped")) << p->screen();
  EXPECT_TRUE(p->wait_for("How many copies?")) << p->screen();
  p->keys({"Escape"});
  ASSERT_TRUE(p->wait_for("Direct the report output to:")) << p->screen();
  p->keys({"Escape"});
  ASSERT_TRUE(p->wait_gone("Direct the report output to:")) << p->screen();
  p->keys({"Escape", "Escape"});
  EXPECT_TRUE(p->wait_for("Press Any Key to Exit")) << p->screen();
  EXPECT_TRUE(inv::test::process_alive(program));
}

INSTANTIATE_TEST_SUITE_P(CtrlCAndEsc, StopKey, ::testing::Values("C-c", "Escape"),
                         [](const auto& info) { return std::string(info.param) == "C-c" ? "CtrlC" : "Esc"; });

TEST_F(PrintWaitsE2E, TheTerminalGoingAwayWhileAPrintRunsEndsTheCommandAndTheProgram) {
  pid_t program = 0, sleeper = 0;
  auto p = printing_on_a_sleeper(program, sleeper);
  ASSERT_GT(program, 0);
  p->tmux({"kill-server"});
  EXPECT_TRUE(ends_within(program, 5s)) << "the program outlived its terminal";
  EXPECT_TRUE(ends_within(sleeper, 3s)) << "the print command outlived the program";
  EXPECT_TRUE(lock_free(p->dir()));
}

TEST_F(PrintWaitsE2E, APortsFileThatIsANamedPipeIsRefusedAtOnce) {
  auto p = at_the_destination_menu([](const fs::path& dir) {
    fs::remove(dir / "ports.txt");
    ASSERT_EQ(::mkfifo((dir / "ports.txt").c_str(), 0600), 0);
  });
  p->keys({"p"});
  ASSERT_TRUE(p->wait_for("ports.txt cannot be read: it is a named pipe (FIFO), not a file.", 5s)) << p->screen();
  EXPECT_EQ(p->screen().find("How many copies?"), std::string::npos) << p->screen();
  p->keys({"Enter"});
  ASSERT_TRUE(p->wait_gone("named pipe")) << p->screen();
  EXPECT_TRUE(p->wait_for("Direct the report output to:")) << p->screen();
  // The pipe is untouched: still a pipe, never opened for writing.
  EXPECT_TRUE(fs::is_fifo(p->dir() / "ports.txt"));
  p->keys({"Escape"});
  ASSERT_TRUE(p->wait_gone("Direct the report output to:")) << p->screen();
  p->keys({"Escape", "Escape"});
  EXPECT_TRUE(p->wait_for("Press Any Key to Exit")) << p->screen();
}

TEST_F(PrintWaitsE2E, AStartThatWaitsForARestoreEndsWithItsTerminal) {
  inv::test::PaneFolder folder;
  // The restore's hold on the folder, as `inv restore` takes it.
  const int held = ::open((folder.path() / "inv.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  inv::test::PaneOptions o;
  o.name = "inv-lock-wait-e2e";
  // Started as under nohup: the hang-up signal alone would not end it.
  o.command = "trap '' HUP; exec env TERM=xterm-256color " INV_BINARY " .";
  o.dir = folder.path();
  TmuxPane p(o);
  pid_t program = 0;
  for (auto until = std::chrono::steady_clock::now() + 5s; !program && std::chrono::steady_clock::now() < until;) {
    program = p.program_pid("inv");
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_GT(program, 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(inv::test::process_alive(program)) << "it should wait for the restore";
  p.tmux({"kill-server"});
  EXPECT_TRUE(ends_within(program, 3s)) << "the start went on waiting without its terminal";
  ::close(held);
}

}  // namespace
