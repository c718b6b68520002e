#include "platform/runtime/os/dos.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"
#include "support/harness.h"

namespace inv::rt {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DosFiles, RemoveFile) {
  test::TempDir dir;
  fs::create_directory("DATA");
  write("DATA/inv00001.db", "x");
  EXPECT_EQ(remove_file("data\\INV00001.DB"), 0);
  EXPECT_FALSE(fs::exists("DATA/inv00001.db"));
  EXPECT_EQ(remove_file("data\\INV00001.DB"), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(remove_file("DATA"), DOS_ACCESS_DENIED);  // a folder is no file
  EXPECT_TRUE(fs::exists("DATA"));
}

TEST(DosFiles, RemoveInAReadOnlyFolderIsDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir dir;
  fs::create_directory("RO");
  write("RO/f", "x");
  fs::permissions("RO", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(remove_file("ro\\F"), DOS_ACCESS_DENIED);
  fs::permissions("RO", fs::perms::owner_all);
  EXPECT_TRUE(fs::exists("RO/f"));
}

TEST(DosFiles, RenameFile) {
  test::TempDir dir;
  fs::create_directory("Data");
  write("Data/old.dat", "one");
  EXPECT_EQ(rename_file("DATA\\OLD.DAT", "data\\NEW.DAT"), 0);
  EXPECT_FALSE(fs::exists("Data/old.dat"));
  EXPECT_EQ(read("Data/NEW.DAT"), "one");
  EXPECT_EQ(rename_file("DATA\\OLD.DAT", "DATA\\X.DAT"), DOS_FILE_NOT_FOUND);
}

TEST(DosFiles, RenameNeverReplacesAFile) {
  test::TempDir dir;
  write("a.txt", "a");
  write("b.txt", "b");
  EXPECT_EQ(rename_file("a.txt", "B.TXT"), DOS_FILE_EXISTS);
  EXPECT_EQ(read("a.txt"), "a");
  EXPECT_EQ(read("b.txt"), "b");
}

TEST(DosFiles, RenameCanChangeOnlyTheLetterCase) {
  test::TempDir dir;
  write("report.txt", "r");
  EXPECT_EQ(rename_file("REPORT.TXT", "Report.Txt"), 0);
  EXPECT_EQ(read("Report.Txt"), "r");
  EXPECT_FALSE(fs::exists("report.txt"));
  EXPECT_EQ(rename_file("Report.Txt", "Report.Txt"), 0);
  EXPECT_EQ(read("Report.Txt"), "r");
}

TEST(DosFiles, ErrorTexts) {
  EXPECT_EQ(dos_error_text(DOS_FILE_NOT_FOUND), "File not found");
  EXPECT_EQ(dos_error_text(DOS_ACCESS_DENIED), "Access denied");
  EXPECT_EQ(dos_error_text(DOS_FILE_EXISTS), "File already exists");
  EXPECT_EQ(dos_error_text(DOS_ERRNO_BASE + ENOSPC), std::strerror(ENOSPC));
  EXPECT_FALSE(dos_error_text(9).empty());
}

TEST(RunCommand, ReturnsTheExitStatus) {
  EXPECT_EQ(run_command({"true"}, Loader::Small), 0);
  EXPECT_EQ(last_exit_code(), 0);
  EXPECT_EQ(run_command({"sh", "-c", "exit 3"}, Loader::Full), 3);
  EXPECT_EQ(last_exit_code(), 3);
  EXPECT_EQ(run_command({"sh", "-c", "kill -KILL $$"}, Loader::Small), 128 + SIGKILL);
}

TEST(RunCommand, AProgramThatCannotStart) {
  test::TempDir dir;
  EXPECT_EQ(run_command({"no-such-program-here"}, Loader::Small), -1);
  EXPECT_EQ(last_exit_code(), -1);
  EXPECT_EQ(run_command({"no-such-program-here"}, Loader::Full), 127);
  EXPECT_EQ(last_exit_code(), 127);
  write("not-executable", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(run_command({"./not-executable"}, Loader::Small), -1);
  EXPECT_EQ(run_command({}, Loader::Full), 127);
}

TEST(RunCommand, ArgumentsReachTheProgramUnread) {
  test::TempDir dir;
  // Nothing in an argument is read by a shell: no command separators, no globbing.
  const std::string name = "out; touch injected *.txt $(id)";
  EXPECT_EQ(run_command({"touch", name}, Loader::Small), 0);
  EXPECT_TRUE(fs::exists(name));
  EXPECT_FALSE(fs::exists("injected"));
}

TEST(RunCommand, HooksRunAroundTheChild) {
  test::TempDir dir;
  std::string order;
  set_child_hooks([&] { order += "before "; },
                  [&] { order += fs::exists("made") ? "after-made" : "after-nothing"; });
  EXPECT_EQ(run_command({"touch", "made"}, Loader::Small), 0);
  EXPECT_EQ(order, "before after-made");
  order.clear();
  fs::remove("made");
  run_command({"no-such-program-here"}, Loader::Full);
  EXPECT_EQ(order, "before after-nothing");
  set_child_hooks(nullptr, nullptr);
  order.clear();
  run_command({"true"}, Loader::Small);
  EXPECT_EQ(order, "");
}

volatile sig_atomic_t interrupts = 0;
void count_interrupt(int) { interrupts = interrupts + 1; }

TEST(RunCommand, InterruptsBelongToTheChild) {
  struct sigaction handler{}, previous{};
  handler.sa_handler = count_interrupt;
  sigemptyset(&handler.sa_mask);
  sigaction(SIGINT, &handler, &previous);
  interrupts = 0;
  // The child interrupts this program and itself: only the child is stopped.
  EXPECT_EQ(run_command({"sh", "-c", "kill -INT $PPID; kill -INT $$; sleep 1"}, Loader::Small), 128 + SIGINT);
  EXPECT_EQ(interrupts, 0);
  // Afterwards this program's own handler is back.
  kill(getpid(), SIGINT);
  EXPECT_EQ(interrupts, 1);
  sigaction(SIGINT, &previous, nullptr);
}

TEST(RunCommand, ChildStartsWithDefaultSignals) {
  struct sigaction ignore{}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTERM, &ignore, &previous);
  EXPECT_EQ(run_command({"sh", "-c", "kill -TERM $$; sleep 1"}, Loader::Small), 128 + SIGTERM);
  sigaction(SIGTERM, &previous, nullptr);
}

TEST(RunWithInput, FeedsTheInputAndCapturesOutputAndErrors) {
  const std::string input = "line one\r\n\x0c\x1b@\xc9\xcd";
  PipedRun cat = run_with_input({"cat"}, input, 10000);
  EXPECT_TRUE(cat.started);
  EXPECT_EQ(cat.status, 0);
  EXPECT_EQ(cat.output, input);

  PipedRun failing = run_with_input({"sh", "-c", "cat >/dev/null; echo 'no printer' >&2; exit 3"}, "x", 10000);
  EXPECT_EQ(failing.status, 3);
  EXPECT_EQ(last_exit_code(), 3);
  EXPECT_EQ(failing.output, "no printer\n");
  EXPECT_FALSE(failing.timed_out);
}

TEST(RunWithInput, LargeInputAndOutputDoNotBlockEachOther) {
  // cat writes while it reads: both pipes must be served at once.
  const std::string input(1 << 20, 'x');
  PipedRun cat = run_with_input({"cat"}, input, 20000);
  EXPECT_EQ(cat.status, 0);
  EXPECT_EQ(cat.output.size(), PipedRun::MAX_OUTPUT);
  // A child that reads nothing and ends leaves the rest of the input unwritten.
  PipedRun deaf = run_with_input({"true"}, input, 20000);
  EXPECT_EQ(deaf.status, 0);
  EXPECT_FALSE(deaf.timed_out);
}

TEST(RunWithInput, AProgramThatCannotStartOrDoesNotEnd) {
  PipedRun missing = run_with_input({"no-such-program-here"}, "x", 1000);
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.start_error, ENOENT);
  EXPECT_EQ(missing.status, 127);
  EXPECT_FALSE(run_with_input({}, "x", 1000).started);

  PipedRun slow = run_with_input({"sleep", "30"}, "", 300);
  EXPECT_TRUE(slow.timed_out);
  EXPECT_EQ(slow.status, 128 + SIGTERM);
}

TEST(RunWithInput, AProgramLeftRunningByTheChildDoesNotHoldItUp) {
  // The child ends at once, its own child keeps the output pipe open.
  PipedRun run = run_with_input({"sh", "-c", "echo started; sleep 5 & exit 0"}, "", 4000);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "started\n");
}

TEST(Cls, ClearsTheScreenAndShowsIt) {
  MemoryDisplay shown;
  set_display(&shown);
  Screen& s = screen();
  s.put(5, 10, "text", make_attr(14, 1));
  s.place_cursor(12, 40);
  cls();
  for (int r = 1; r <= SCREEN_ROWS; ++r)
    for (int c = 1; c <= SCREEN_COLS; ++c)
      ASSERT_EQ(s.at(r, c), (Cell{' ', make_attr(7, 0)})) << r << ',' << c;
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_GE(shown.refreshes(), 1);
  set_display(nullptr);
}

}  // namespace
}  // namespace inv::rt
