// Other programs run from an argument vector: their exit status, their
// input fed block by block and their output captured, and every way a
// program that does not end is ended (asked to, told to by an order to end,
// stalled), its own children with it.
#include "platform/runtime/os/child_programs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/harness.h"

namespace inv::rt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The input as one block.
ChildFeed fed(std::string input) {
  ChildFeed f;
  f.next_block = [input = std::move(input), given = false]() mutable -> std::string_view {
    if (given) return {};
    given = true;
    return input;
  };
  return f;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process whose id a child wrote into the file, once it is there.
pid_t pid_in(const fs::path& file) {
  for (int i = 0; i < 200; ++i) {
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    if (pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// The process has ended: it is no more, or only a zombie that its new parent
// has not reaped yet.
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, name, state;
  return !(stat >> id >> name >> state) || state == "Z";
}

bool gone(pid_t pid) {
  for (int i = 0; i < 200 && !ended(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ended(pid);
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
  set_child_hooks({[&] { order += "before "; },
                   [&] { order += fs::exists("made") ? "after-made" : "after-nothing"; },
                   nullptr});
  EXPECT_EQ(run_command({"touch", "made"}, Loader::Small), 0);
  EXPECT_EQ(order, "before after-made");
  order.clear();
  fs::remove("made");
  run_command({"no-such-program-here"}, Loader::Full);
  EXPECT_EQ(order, "before after-nothing");
  set_child_hooks({});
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
  PipedRun cat = run_with_input({"cat"}, fed(input));
  EXPECT_TRUE(cat.started);
  EXPECT_EQ(cat.status, 0);
  EXPECT_EQ(cat.output, input);

  PipedRun failing = run_with_input({"sh", "-c", "cat >/dev/null; echo 'no printer' >&2; exit 3"}, fed("x"));
  EXPECT_EQ(failing.status, 3);
  EXPECT_EQ(last_exit_code(), 3);
  EXPECT_EQ(failing.output, "no printer\n");
  EXPECT_FALSE(failing.stalled);
  EXPECT_FALSE(failing.stopped);
}

TEST(RunWithInput, LargeInputAndOutputDoNotBlockEachOther) {
  // cat writes while it reads: both pipes must be served at once.
  const std::string input(1 << 20, 'x');
  PipedRun cat = run_with_input({"cat"}, fed(input));
  EXPECT_EQ(cat.status, 0);
  EXPECT_EQ(cat.output.size(), PipedRun::MAX_OUTPUT);
  // A child that reads nothing and ends leaves the rest of the input unwritten.
  PipedRun deaf = run_with_input({"true"}, fed(input));
  EXPECT_EQ(deaf.status, 0);
  EXPECT_FALSE(deaf.stalled);
}

TEST(RunWithInput, AProgramThatCannotStartOrDoesNotEnd) {
  PipedRun missing = run_with_input({"no-such-program-here"}, fed("x"));
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.start_error, ENOENT);
  EXPECT_EQ(missing.status, 127);
  EXPECT_FALSE(run_with_input({}, fed("x")).started);

  ChildFeed quiet = fed("");
  quiet.stall_limit_ms = 300;
  PipedRun slow = run_with_input({"sleep", "30"}, quiet);
  EXPECT_TRUE(slow.stalled);
  EXPECT_EQ(slow.status, 128 + SIGTERM);
}

TEST(RunWithInput, AProgramLeftRunningByTheChildDoesNotHoldItUp) {
  // The child ends at once, its own child keeps the output pipe open.
  ChildFeed feed = fed("");
  feed.stall_limit_ms = 4000;
  PipedRun run = run_with_input({"sh", "-c", "echo started; sleep 5 & exit 0"}, feed);
  EXPECT_FALSE(run.stalled);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "started\n");
}

TEST(RunWithInput, TheBlocksArriveInTurn) {
  const std::vector<std::string> blocks{"first ", std::string(200000, 'x'), " last"};
  std::size_t next = 0;
  ChildFeed feed;
  feed.next_block = [&]() -> std::string_view { return next < blocks.size() ? std::string_view(blocks[next++]) : ""; };
  PipedRun run = run_with_input({"sh", "-c", "wc -c; head -c 6"}, feed);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "200011\n");
  EXPECT_EQ(next, blocks.size());
}

TEST(RunWithInput, TheWatchEndsAProgramThatDoesNotEnd) {
  int asked = 0;
  ChildFeed feed = fed("report");
  feed.stop = [&] { return ++asked == 3; };
  const auto start = Clock::now();
  PipedRun run = run_with_input({"sleep", "20"}, feed);
  EXPECT_TRUE(run.stopped);
  EXPECT_FALSE(run.stalled);
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_EQ(asked, 3);
  EXPECT_LT(seconds_since(start), 5.0);
}

TEST(RunWithInput, AProgramThatIgnoresTheOrderToEndIsKilledAfterTheGrace) {
  ChildFeed feed = fed("");
  feed.stop = [] { return true; };
  const auto start = Clock::now();
  PipedRun run = run_with_input({"sh", "-c", "trap '' TERM; sleep 20"}, feed);
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.status, 128 + SIGKILL);
  EXPECT_GE(seconds_since(start), CHILD_GRACE_MS / 1000.0 - 0.1);
  EXPECT_LT(seconds_since(start), CHILD_GRACE_MS / 1000.0 + 3.0);
}

TEST(RunWithInput, WhatTheProgramStartedEndsWithIt) {
  test::TempDir dir;
  ChildFeed feed = fed("");
  int asked = 0;
  // Stopped once its own child has said who it is.
  feed.stop = [&] { return ++asked > 1 && fs::exists("pid"); };
  PipedRun run = run_with_input({"sh", "-c", "sleep 20 & echo $! > pid; wait"}, feed);
  EXPECT_TRUE(run.stopped);
  const pid_t grandchild = pid_in("pid");
  ASSERT_GT(grandchild, 0);
  EXPECT_TRUE(gone(grandchild));
}

TEST(RunWithInput, AnOrderToEndThatThrowsEndsTheProgramFirst) {
  test::TempDir dir;
  ChildFeed feed = fed("");
  feed.stop = [] {
    if (!fs::exists("pid")) return false;
    throw std::runtime_error("the terminal is gone");
  };
  EXPECT_THROW(run_with_input({"sh", "-c", "echo $$ > pid; exec sleep 20"}, feed), std::runtime_error);
  const pid_t child = pid_in("pid");
  ASSERT_GT(child, 0);
  EXPECT_TRUE(gone(child));
}

TEST(RunCommand, AnOrderToEndEndsTheChildFirst) {
  int asked = 0;
  set_child_hooks({nullptr, nullptr, [&] { return ++asked > 5; }});
  const auto start = Clock::now();
  EXPECT_EQ(run_command({"sleep", "20"}, Loader::Small), 128 + SIGTERM);
  EXPECT_LT(seconds_since(start), 5.0);
  set_child_hooks({});
}

}  // namespace
}  // namespace inv::rt
