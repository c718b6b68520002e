// The real program in tmux: the first start, the menus by keyboard and mouse,
// every way out back to a working shell prompt, and no busy waiting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using inv::test::have_tmux;

// A plain shell in an 80 x 25 pane of its own, in a fresh folder, where the
// program works.
class Tmux : public inv::test::ShellPane {
 public:
  void start_program() { run(std::string(INV_BINARY) + " ."); }
};

class ShellE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // Started in an empty folder: past the welcome page to the menu bar.
  void start_to_menu(Tmux& t) {
    t.start_program();
    ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  }
};

TEST_F(ShellE2E, FirstStartShowsTheWelcomePageThenTheMainWindow) {
  Tmux t;
  t.start_program();
  ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
  EXPECT_TRUE(t.wait_for("Welcome to inv"));
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  std::string s = t.screen();
  EXPECT_NE(s.find("STANDARD Color"), std::string::npos) << s;
  EXPECT_NE(s.find("  Files    "), std::string::npos);
  EXPECT_NE(s.find("inv 1.0 - household and office inventory for insurance"), std::string::npos);
  EXPECT_NE(s.find("Quit"), std::string::npos);
  EXPECT_NE(s.find("or press first letter"), std::string::npos);
  EXPECT_TRUE(fs::exists(t.dir() / "ZUL.HLP"));
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Thank you for using this program!")) << t.screen();
  t.keys({"q"});
  t.expect_shell_back();

  // The second start in the same folder shows no welcome page.
  t.start_program();
  ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  EXPECT_EQ(t.screen().find("Welcome"), std::string::npos);
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit"));
  t.keys({"Enter"});
  t.expect_shell_back();
}

TEST_F(ShellE2E, MenusOpenWithKeysAndWithTheMouse) {
  Tmux t;
  start_to_menu(t);
  t.keys({"f"});
  ASSERT_TRUE(t.wait_for(" Inventory...")) << t.screen();
  t.keys({"Right"});
  ASSERT_TRUE(t.wait_for(" Location Report")) << t.screen();
  EXPECT_EQ(t.screen().find(" Inventory..."), std::string::npos);
  t.keys({"M-s"});
  ASSERT_TRUE(t.wait_for(" Edit Printers")) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_gone(" Edit Printers")) << t.screen();

  t.click(3, 45);  // "  Documents"
  ASSERT_TRUE(t.wait_for(" Quinnard Software")) << t.screen();
  t.click(3, 20);  // the bar row closes the pull-down
  ASSERT_TRUE(t.wait_gone(" Quinnard Software")) << t.screen();
  t.click(3, 20);  // "  Reports"
  ASSERT_TRUE(t.wait_for(" Type Report")) << t.screen();
  t.click(6, 25);  // " Type Report"
  ASSERT_TRUE(t.wait_for("Warning - No Printer Selected.")) << t.screen();
  t.keys({"Enter"});
  ASSERT_TRUE(t.wait_for("Include report detail")) << t.screen();
  t.keys({"F7"});  // Ctrl+Esc: the report ends without output
  ASSERT_TRUE(t.wait_gone("Include report detail")) << t.screen();
  t.keys({"Escape", "Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
  t.keys({"x"});
  t.expect_shell_back();
}

struct WayOut {
  const char* name;
  void (*leave)(Tmux&);
  bool closing_window_waits;
};

const WayOut WAYS_OUT[] = {
    {"Esc", [](Tmux& t) { t.keys({"Escape"}); }, true},
    {"ExitThisProgram", [](Tmux& t) {
       t.keys({"e"});
       ASSERT_TRUE(t.wait_for(" Exit this Program?")) << t.screen();
       t.keys({"Enter"});
     }, true},
    {"CtrlCThenEsc", [](Tmux& t) {
       t.keys({"C-c"});
       ASSERT_TRUE(t.wait_for("Program Stop")) << t.screen();
       t.keys({"Escape"});
     }, true},
    {"KillTerm", [](Tmux& t) {
       pid_t pid = t.program_pid();
       ASSERT_GT(pid, 0);
       kill(pid, SIGTERM);
     }, false},
    {"KillHup", [](Tmux& t) {
       pid_t pid = t.program_pid();
       ASSERT_GT(pid, 0);
       kill(pid, SIGHUP);
     }, false},
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class ShellE2EWayOut : public ShellE2E, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ShellE2EWayOut, LeavesTheClosingWindowThenACleanShell) {
  Tmux t;
  start_to_menu(t);
  GetParam().leave(t);
  if (GetParam().closing_window_waits) {
    ASSERT_TRUE(t.wait_for("Thank you for using this program!")) << t.screen();
    EXPECT_TRUE(t.wait_for("Press Any Key to Exit"));
    t.keys({"Space"});
  }
  t.expect_shell_back();
}

INSTANTIATE_TEST_SUITE_P(Every, ShellE2EWayOut, ::testing::ValuesIn(WAYS_OUT),
                         [](const auto& info) { return std::string(info.param.name); });

// utime + stime of a process, in clock ticks.
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int n = 3; n <= 15 && rest >> field; ++n) {
    if (n == 14) utime = std::atol(field.c_str());
    if (n == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

TEST_F(ShellE2E, WaitingForAKeyUsesAlmostNoCpu) {
  Tmux t;
  start_to_menu(t);
  pid_t pid = t.program_pid();
  ASSERT_GT(pid, 0);
  long before = cpu_ticks(pid);
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(10500ms);
  long after = cpu_ticks(pid);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double share = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  EXPECT_LT(share, 0.02) << "CPU share while idle: " << share;
  // The idle display went on meanwhile: the program is still answering.
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
  t.keys({"q"});
  t.expect_shell_back();
}

}  // namespace
