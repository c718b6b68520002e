// The data subcommands on the real program's folder: a backup taken while a
// copy of inv works in it, restored into a new folder that passes the check
// with every record equal; a restore refused while the folder is open; the
// safety copy taken once a day.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inv::test::run_command;

// Reads the whole file as bytes, line ends included. One that cannot be opened reads as an empty
// string, so tests that depend on there being content check the size as well.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// run_command gives a wait status, not an exit code, so it is decoded here. A program ended by a
// signal gives -1, which matches neither the 0 nor the 1 the tests expect.
int inv(const std::vector<std::string>& args, std::string* out = nullptr) {
  std::vector<std::string> argv = {INV_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = run_command(argv, out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exports of two folders, file by file.
void expect_same_records(const fs::path& a, const fs::path& b, const fs::path& scratch) {
  for (const char* set : {"1"}) {
    ASSERT_EQ(inv({"--dir", a.string(), "export", "--set", set, (scratch / "a").string()}), 0);
    ASSERT_EQ(inv({"--dir", b.string(), "export", "--set", set, (scratch / "b").string()}), 0);
    // A file that only the first export has reads as empty on the other side, and so differs
    // unless it is empty itself.
    for (const auto& e : fs::directory_iterator(scratch / "a"))
      EXPECT_EQ(read(e.path()), read(scratch / "b" / e.path().filename())) << set << " " << e.path().filename();
    // Both exports are removed so that another pass would start from new folders.
    fs::remove_all(scratch / "a");
    fs::remove_all(scratch / "b");
  }
}

// Runs the program from a shell in the pane, on the folder "work" below the pane's own. The shell
// outlives the program, so a test can call start() and quit() in turn on the same data. Each
// start() needs the shell back first, which quit() waits for.
class Program : public inv::test::ShellPane {
 public:
  void start(const std::string& env = "") {
    // The setting is put before the command, as in "INV_SAFETY_COPY=off inv work", so the shell
    // gives it to this one run and the next start is without it.
    run(env + (env.empty() ? "" : " ") + INV_BINARY + " work");
    // The program may open on its welcome help or straight on the main screen. Either one ends the
    // wait, and the help is then closed with Escape.
    ASSERT_TRUE(wait_until([](const std::string& s) {
      return s.find("File: ") != std::string::npos || s.find("Help: Welcome") != std::string::npos;
    })) << screen();
    if (screen().find("Help: Welcome") != std::string::npos) keys({"Escape"});
    ASSERT_TRUE(wait_for("File: ")) << screen();
  }
  // Esc out of whatever is open, to the closing window.
  void quit() {
    // Looks for the closing window for up to a second before each Escape, so no key is sent once
    // it shows. Four Escapes at most leave whatever was open.
    for (int i = 0; i < 4 && !wait_for("Thank you for using this program!", 1s); ++i) keys({"Escape"});
    ASSERT_TRUE(wait_for("Thank you for using this program!")) << screen();
    keys({"q"});
    expect_shell_back();
  }
  // Set Up, Locations: names added through the program itself.
  void add_locations(const std::vector<std::string>& names) {
    keys({"s"});
    ASSERT_TRUE(wait_for("Locations")) << screen();
    keys({"l"});
    ASSERT_TRUE(wait_for("Locations:")) << screen();
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The first name is typed without Insert: each call in these tests meets a location list
      // that is still empty. The list is left open afterwards, so a test can go on adding to it.
      if (i > 0) keys({"Insert"});
      text(names[i]);
      keys({"Enter"});
      ASSERT_TRUE(wait_for(names[i])) << screen();
    }
  }
};

class DataToolsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(DataToolsE2E, ABackupOfAFolderInUseRestoresIntoANewFolderWithEveryRecord) {
  Program p;
  const fs::path work = p.dir() / "work";
  p.start();
  p.add_locations({"Kitchen", "Den"});

  // The copy is still running, its location table open.
  std::string said;
  ASSERT_EQ(inv({"--dir", work.string(), "backup", (p.dir() / "b.tar").string()}, &said), 0) << said;
  // The same archive is refused here and accepted after quit(), so the open folder is what makes
  // the difference. The checks after it make sure that the refusal left neither a half-restored
  // database nor a moved folder.
  EXPECT_EQ(inv({"--dir", work.string(), "restore", (p.dir() / "b.tar").string()}), 1) << "the folder is open";
  EXPECT_FALSE(fs::exists(work / "DATA" / "SET00001.db-restore"));
  for (const auto& e : fs::directory_iterator(work))
    EXPECT_FALSE(e.path().filename().string().starts_with("before-restore-")) << "nothing was moved";

  const fs::path copy = p.dir() / "copy";
  ASSERT_EQ(inv({"--dir", copy.string(), "restore", (p.dir() / "b.tar").string()}, &said), 0) << said;
  EXPECT_EQ(inv({"--dir", copy.string(), "check"}, &said), 0) << said;
  EXPECT_NE(read(copy / "DATA" / "SET00001.db").size(), 0u);
  expect_same_records(work, copy, p.dir());
  std::string rooms;
  ASSERT_EQ(inv({"--dir", copy.string(), "export", (p.dir() / "rooms").string()}), 0);
  // The rows come in the order they were added, not by name, and the lines end in CR LF.
  EXPECT_EQ(read(p.dir() / "rooms" / "ROOM.csv"), "ROOM\r\nKitchen\r\nDen\r\n");

  // Closed, the folder takes the restore, and keeps what it replaced.
  p.quit();
  ASSERT_EQ(inv({"--dir", work.string(), "restore", (p.dir() / "b.tar").string()}, &said), 0) << said;
  bool kept = false;
  for (const auto& e : fs::directory_iterator(work))
    kept = kept || e.path().filename().string().starts_with("before-restore-");
  EXPECT_TRUE(kept);
  // The program must also start and close normally on the folder that was just restored over.
  p.start();
  p.quit();
}

TEST_F(DataToolsE2E, ABackupOntoTheLiveDatabaseIsRefusedAndTheDatabaseStaysAsItWas) {
  Program p;
  const fs::path work = p.dir() / "work";
  p.start("INV_SAFETY_COPY=off");
  p.add_locations({"Kitchen"});
  const fs::path database = work / "DATA" / "SET00001.db";
  // SQLite in write-ahead mode can hold the latest changes in the -wal file only, so both files
  // are compared, not just the database.
  const std::string before = read(database), wal_before = read(database.string() + "-wal");
  ASSERT_NE(before.size(), 0u);
  // Two targets inside the folder being backed up: its live database, and the help text the
  // program reads. Both must end with exit status 1.
  for (const fs::path& target : {database, work / "ZUL.HLP"})
    EXPECT_EQ(inv({"--dir", work.string(), "backup", target.string()}), 1) << target;
  EXPECT_EQ(read(database), before);
  EXPECT_EQ(read(database.string() + "-wal"), wal_before);
  EXPECT_TRUE(read(work / "ZUL.HLP").starts_with("The help window")) << "the help window text is kept";
  // The program goes on working in it.
  p.keys({"Insert"});
  p.text("Den");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Den")) << p.screen();
  p.quit();
  std::string said;
  EXPECT_EQ(inv({"--dir", work.string(), "check"}, &said), 0) << said;
  ASSERT_EQ(inv({"--dir", work.string(), "export", (p.dir() / "rooms").string()}), 0);
  EXPECT_EQ(read(p.dir() / "rooms" / "ROOM.csv"), "ROOM\r\nKitchen\r\nDen\r\n");
}

// A folder on read-only media (a read-only bind mount in a mount namespace
// of the test's own, gone with it): the reading subcommands work there.
TEST_F(DataToolsE2E, CheckExportAndBackupReadAFolderOnReadOnlyMedia) {
  // Tries whether an unprivileged user may make a mount namespace here; where that is forbidden
  // the test is skipped, not failed.
  if (run_command({"unshare", "-rm", "true"}) != 0) GTEST_SKIP() << "no mount namespace can be made here";
  Program p;
  const fs::path work = p.dir() / "work", ro = p.dir() / "ro", out = p.dir() / "out";
  p.start("INV_SAFETY_COPY=off");
  p.add_locations({"Kitchen"});
  p.quit();
  // The read-only folder is a second view of work, so a lock file made through it would show up in
  // work. Removing the old one first gives the last check its meaning.
  fs::remove(work / "inv.lock");
  fs::create_directories(ro);
  fs::create_directories(out);
  const std::string inv_on_ro = std::string(INV_BINARY) + " --dir " + ro.string();
  // A bind mount takes its read-only flag in a second step, the remount. The touch must then fail,
  // which proves the folder cannot be written, before the three subcommands run. They are joined
  // by &&, so "all-read" is printed only if every step succeeded. Their output goes to out, which
  // lies outside the mount.
  const std::string script = "mount --bind " + work.string() + " " + ro.string() + " && mount -o remount,bind,ro " +
                             ro.string() + " && ! touch " + ro.string() + "/x 2>/dev/null && " + inv_on_ro +
                             " check && " + inv_on_ro + " export " + (out / "e").string() + " && " + inv_on_ro +
                             " backup " + (out / "b.tar").string() + " && echo all-read";
  std::string said;
  EXPECT_EQ(run_command({"unshare", "-rm", "sh", "-c", script + " 2>&1"}, &said), 0) << said;
  EXPECT_NE(said.find("all-read"), std::string::npos) << said;
  EXPECT_EQ(read(out / "e" / "ROOM.csv"), "ROOM\r\nKitchen\r\n");
  EXPECT_EQ(inv({"--dir", (p.dir() / "back").string(), "restore", (out / "b.tar").string()}), 0);
  EXPECT_FALSE(fs::exists(work / "inv.lock")) << "nothing was written on the read-only folder";
}

TEST_F(DataToolsE2E, TheSafetyCopyIsTakenOnceADay) {
  Program p;
  const fs::path backups = p.dir() / "work" / "backups";
  // Counts the finished safety copies by name and extension. The error code keeps a backups folder
  // that does not exist yet from throwing: it counts as 0.
  auto copies = [&] {
    int n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().starts_with("inv-safety-") && it->path().extension() == ".zst") ++n;
    return n;
  };
  // Polls for up to ten seconds (100 times 100 ms) and returns the count it finds, so one copy too
  // many fails the comparison as well as one too few.
  auto wait_for_copies = [&](int n) {
    for (int i = 0; i < 100 && copies() < n; ++i) std::this_thread::sleep_for(100ms);
    return copies();
  };
  p.start();  // a new folder: nothing to keep yet
  p.quit();
  EXPECT_EQ(copies(), 0);

  p.start();
  EXPECT_EQ(wait_for_copies(1), 1);
  p.quit();
  p.start();
  // A copy that should not come cannot be waited for, so the program gets half a second in which
  // it could have made one.
  std::this_thread::sleep_for(500ms);
  p.quit();
  EXPECT_EQ(copies(), 1) << "one a day";

  // The copy is two days old: the next start takes another.
  fs::path first;
  for (const auto& e : fs::directory_iterator(backups))
    if (e.path().extension() == ".zst") first = e.path();
  // Only the name gets an old date; renaming leaves the file's modification time and contents as
  // they were.
  fs::rename(first, backups / "inv-safety-20000101T000000Z.tar.zst");
  p.start("INV_SAFETY_COPY=off");
  std::this_thread::sleep_for(500ms);
  p.quit();
  EXPECT_EQ(copies(), 1) << "turned off";
  // Old, but nothing changed since it was taken (starting and leaving the
  // program changes nothing): no copy.
  {
    // The first line of the state file names the latest copy. It is rewritten to the new name and
    // everything from the first line break on is kept, so the record of what was copied still fits
    // the data. The file needs at least one line break, or substr throws.
    std::string state = read(backups / "safety-copy-state.txt");
    state = "copy inv-safety-20000101T000000Z.tar.zst" + state.substr(state.find('\n'));
    std::ofstream(backups / "safety-copy-state.txt", std::ios::trunc) << state;
  }
  p.start();
  std::this_thread::sleep_for(500ms);
  // Added after the half second, once this start has had its chance to copy. The change therefore
  // counts for the next start, which takes the second copy.
  p.add_locations({"Hall"});
  p.quit();
  EXPECT_EQ(copies(), 1) << "nothing had changed";
  p.start();
  EXPECT_EQ(wait_for_copies(2), 2) << "a location was added since";
  p.quit();
  std::string said;
  for (const auto& e : fs::directory_iterator(backups)) {
    // The folder also holds the state file, which is not an archive. Each copy goes into a folder
    // of its own, named by the file name without ".zst".
    if (e.path().extension() != ".zst") continue;
    EXPECT_EQ(inv({"--dir", (p.dir() / "restored" / e.path().stem()).string(), "restore", e.path().string()}, &said), 0)
        << said;
  }
}

}  // namespace
