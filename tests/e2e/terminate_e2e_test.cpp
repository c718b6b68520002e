// An order to end (SIGTERM) reaching the real program while thousands of
// keys wait to be read: the program ends without taking another one, so
// nothing typed before the order is written after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "checks/stored_data.h"
#include "support/tmux.h"

namespace {

using namespace std::chrono_literals;

TEST(TerminateE2E, KeysTypedAheadOfAnOrderToEndAreNotTaken) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::PaneOptions o;
  o.name = "inv-terminate-e2e";
  o.command = "env TERM=xterm-256color " INV_BINARY;
  inv::test::TmuxPane p(o);
  ASSERT_TRUE(p.wait_for("Help: Welcome")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"s", "l"});
  ASSERT_TRUE(p.wait_for("Locations:")) << p.screen();
  p.text("A0000");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("A0000 ")) << p.screen();
  const pid_t pid = p.program_pid("inv");
  ASSERT_GT(pid, 0);

  // 430 more locations, about 3,000 keys, sent at once.
  std::string typed;
  constexpr int ADDS = 430;
  for (int i = 1; i <= ADDS; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "B%04d", i);
    typed += std::string("\x1b[2~") + name + "\r";
  }
  p.bytes(typed);
  // Stopped while it works through them, the rest read but not yet taken.
  long before = 0;
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    before = inv::test::count_records(p.dir(), "ROOM");
    if (before >= 4) break;
  }
  kill(pid, SIGSTOP);
  before = inv::test::count_records(p.dir(), "ROOM");
  ASSERT_GE(before, 4);
  ASSERT_LT(before, ADDS / 2) << "the locations were added too fast to stop the program among them";
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);
  for (auto until = std::chrono::steady_clock::now() + 10s;
       inv::test::process_alive(pid) && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(10ms);
  ASSERT_FALSE(inv::test::process_alive(pid)) << p.screen();
  // At most the add under way when the order came.
  EXPECT_LE(inv::test::count_records(p.dir(), "ROOM"), before + 1);
}

}  // namespace

namespace {

// The shell sees how the program ended: 128 + the signal's number after an
// order to end, as for any program a signal ends.
TEST(TerminateE2E, AnOrderToEndEndsWithStatus128PlusTheSignal) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (int sig : {SIGTERM, SIGHUP}) {
    inv::test::ShellPane p;
    p.run("INV_SAFETY_COPY=off " INV_BINARY " work; echo status=$?");
    ASSERT_TRUE(p.wait_for("Help: Welcome")) << p.screen();
    const pid_t pid = p.program_pid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    EXPECT_TRUE(p.wait_for("status=" + std::to_string(128 + sig))) << p.screen();
  }
}

}  // namespace
