// The real program in the terminals users start it in: 80 x 24, smaller
// still, Alt sent as Esc before a key's sequence, direct colour, a terminal
// without cursor addressing, job control, and the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inv::test::have_tmux;
using inv::test::ShellPane;

const std::string PROGRAM = std::string(INV_BINARY) + " .";

std::vector<std::string> lines_of(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Row n (from 1) of the pane as captured.
std::string pane_row(ShellPane& t, int n) {
  std::vector<std::string> lines = lines_of(t.screen());
  return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : std::string();
}

int cursor_row(ShellPane& t) { return std::atoi(t.tmux({"display", "-p", "-t", "t", "#{cursor_y}"}).c_str()) + 1; }

class TerminalE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // Started in an empty folder: past the welcome page to the menu bar.
  static void start_to_menu(ShellPane& t) {
    t.run(PROGRAM);
    ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  }
  static void leave_from_menu(ShellPane& t) {
    t.keys({"Escape"});
    ASSERT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
    t.keys({"Enter"});
    t.expect_shell_back();
  }
  // Out of the locations table, the Set Up menu and the program.
  static void leave_locations(ShellPane& t) {
    t.keys({"F7"});
    ASSERT_TRUE(t.wait_gone("Locate :")) << t.screen();
    t.keys({"Escape"});
    ASSERT_TRUE(t.wait_gone(" Edit Printers")) << t.screen();
    leave_from_menu(t);
  }
  // Set Up, Locations, with the names added (an empty list starts an add at once).
  static void locations_with(ShellPane& t, const std::vector<std::string>& names) {
    t.keys({"s"});
    ASSERT_TRUE(t.wait_for(" Locations")) << t.screen();
    t.keys({"l"});
    ASSERT_TRUE(t.wait_for("Locations:")) << t.screen();
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) {
        t.keys({"Insert"});
        std::this_thread::sleep_for(50ms);
      }
      t.text(names[i]);
      t.keys({"Enter"});
      ASSERT_TRUE(t.wait_for(names[i] + " ")) << t.screen();
    }
  }
};

TEST_F(TerminalE2E, EightyByTwentyFourShowsTheScreenThroughAViewThatFollowsTheFocus) {
  ShellPane t(80, 24);
  start_to_menu(t);
  EXPECT_TRUE(pane_row(t, 1).starts_with("File: Sample")) << t.screen();
  EXPECT_TRUE(pane_row(t, 24).ends_with("\u25bc")) << "the sign of the row out of view: " << t.screen();

  // Editing the help lines puts the cursor on the foot row: the view turns to it.
  t.keys({"C-F1"});
  std::this_thread::sleep_for(200ms);
  t.keys({"Down", "Down"});
  ASSERT_TRUE(t.wait_until([](const std::string& s) { return s.find("File: Sample") == std::string::npos; }))
      << t.screen();
  EXPECT_EQ(cursor_row(t), 24);
  EXPECT_NE(pane_row(t, 24).find("Esc ends the program."), std::string::npos) << t.screen();
  EXPECT_TRUE(pane_row(t, 1).ends_with("\u25b2")) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("File: Sample")) << "the top rows come back: " << t.screen();

  // A table: add, go to the last page and back; the bar's row is always in view.
  std::vector<std::string> names;
  for (int i = 1; i <= 15; ++i) names.push_back("Room " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  locations_with(t, names);
  t.keys({"C-PageUp"});
  ASSERT_TRUE(t.wait_for("Room 01")) << t.screen();
  EXPECT_EQ(t.screen().find("Room 15"), std::string::npos) << t.screen();
  t.keys({"C-PageDown"});
  ASSERT_TRUE(t.wait_for("Room 15")) << t.screen();
  // The form opens in place on the bar's row, with the cursor after the name.
  t.keys({"Enter"});
  std::this_thread::sleep_for(300ms);
  int row = cursor_row(t);
  EXPECT_NE(pane_row(t, row).find("Room 15"), std::string::npos) << row << "\n" << t.screen();
  EXPECT_LT(row, 24);
  t.keys({"F7"});
  std::this_thread::sleep_for(200ms);
  leave_locations(t);
}

TEST_F(TerminalE2E, ASmallerTerminalShowsTheNoticeAndCtrlCThenEscEndTheProgram) {
  ShellPane t(60, 20);
  t.run(PROGRAM);
  ASSERT_TRUE(t.wait_for("inv needs a terminal of at least 80 x 24; this one is 60 x")) << t.screen();
  EXPECT_NE(t.screen().find("press Ctrl+C and then Esc to end"), std::string::npos) << t.screen();
  t.keys({"Escape"});  // held back: nothing it would answer can be seen
  std::this_thread::sleep_for(200ms);
  t.keys({"C-c"});
  ASSERT_TRUE(t.wait_for("Program Stop  \"Ctrl-Break\"")) << t.screen();
  EXPECT_NE(t.screen().find("Esc ends the program, Enter continues."), std::string::npos) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
  t.keys({"Space"});
  t.expect_shell_back();
}

TEST_F(TerminalE2E, AltSentAsEscBeforeTheKeysSequence) {
  ShellPane t;
  start_to_menu(t);
  locations_with(t, {"Attic", "Cellar", "Den"});
  // In the table: Alt+PgDn as ESC ESC [6~ is Ctrl+PgDn (the last row), not Esc.
  t.keys({"C-PageUp"});
  std::this_thread::sleep_for(200ms);
  t.bytes("\x1b\x1b[6~");
  std::this_thread::sleep_for(200ms);
  t.keys({"Enter"});
  std::this_thread::sleep_for(200ms);
  t.text("Study");
  t.keys({"Enter"});
  ASSERT_TRUE(t.wait_for("Study ")) << t.screen();
  EXPECT_EQ(t.screen().find("Den "), std::string::npos) << "the last row was renamed: " << t.screen();

  // In a form: Alt+Left as ESC ESC [D is Ctrl+Left (a word back), not Esc.
  t.keys({"Insert"});
  std::this_thread::sleep_for(100ms);
  t.text("Hall way");
  std::this_thread::sleep_for(100ms);
  t.bytes("\x1b\x1b[D");
  std::this_thread::sleep_for(100ms);
  t.text("X");
  t.keys({"Enter"});
  ASSERT_TRUE(t.wait_for("Hall Xway")) << t.screen();
  leave_locations(t);
}

// Everything the program wrote to its terminal, with COLORTERM as given.
std::string output_with(const std::string& env) {
  ShellPane t(80, 25, env);
  fs::path out = t.dir() / "output.bin";
  t.tmux({"pipe-pane", "-o", "-t", "t", "cat >> " + out.string()});
  t.run(PROGRAM);
  EXPECT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
  t.keys({"Escape"});
  EXPECT_TRUE(t.wait_for("File: Sample")) << t.screen();
  t.keys({"Escape"});
  EXPECT_TRUE(t.wait_for("Press Any Key to Exit")) << t.screen();
  t.keys({"Enter"});
  t.expect_shell_back();
  t.tmux({"pipe-pane", "-t", "t"});
  std::ifstream in(out, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(TerminalE2E, DirectColourLeavesTheTerminalsPaletteAlone) {
  std::string direct = output_with("COLORTERM=truecolor");
  EXPECT_NE(direct.find(";38;2;"), std::string::npos) << "drawn in direct colour";
  EXPECT_EQ(direct.find("\x1b]4;"), std::string::npos) << "no palette entry set";
  EXPECT_EQ(direct.find("\x1b]104"), std::string::npos) << "none reset";
  // Without direct colour a terminal that can set its colours gets the colour set there.
  std::string palette = output_with("COLORTERM=");
  EXPECT_NE(palette.find("\x1b]4;"), std::string::npos);
  EXPECT_NE(palette.find("\x1b]104"), std::string::npos) << "and its own colours back at the end";
}

TEST_F(TerminalE2E, ATerminalWithoutCursorAddressingIsRefused) {
  ShellPane t;
  t.run("TERM=dumb " + PROGRAM + "; echo status=$?");
  ASSERT_TRUE(t.wait_for("status=1")) << t.screen();
  EXPECT_NE(t.screen().find("needs a terminal that can place the cursor"), std::string::npos) << t.screen();
  EXPECT_FALSE(fs::exists(t.dir() / "DATA")) << "nothing started";
}

TEST_F(TerminalE2E, CtrlZStopsTheProgramAndFgBringsItBack) {
  ShellPane t;
  start_to_menu(t);
  t.keys({"C-z"});
  ASSERT_TRUE(t.wait_for("Stopped")) << t.screen();
  EXPECT_EQ(t.screen().find("File: Sample"), std::string::npos) << "the shell's own screen: " << t.screen();
  t.run("fg");
  ASSERT_TRUE(t.wait_for("File: Sample")) << "painted again: " << t.screen();
  EXPECT_TRUE(t.wait_for("Files      Reports")) << t.screen();
  // It takes keys again.
  t.keys({"s"});
  ASSERT_TRUE(t.wait_for(" Edit Printers")) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_gone(" Edit Printers")) << t.screen();

  // Stopped from outside, where it cannot restore the terminal first: the
  // shell writes over its screen, and going on paints it again.
  pid_t pid = t.program_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGSTOP);
  ASSERT_TRUE(t.wait_for("Stopped")) << t.screen();
  t.run("fg");
  ASSERT_TRUE(t.wait_until([](const std::string& s) {
    return s.find("Stopped") == std::string::npos && s.find("File: Sample") != std::string::npos;
  })) << t.screen();
  leave_from_menu(t);
}

// The program's exit status and what it printed (both streams).
int run_inv(const std::string& arguments, std::string* out) {
  int status = inv::test::run_command({"sh", "-c", std::string(INV_BINARY) + " " + arguments + " 2>&1 </dev/null"}, out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TerminalE2E, HelpVersionAndAWrongOptionWorkWithoutATerminal) {
  std::string out;
  EXPECT_EQ(run_inv("--help", &out), 0);
  EXPECT_TRUE(out.starts_with("Usage: inv [--server CONNINFO] [--dir DIRECTORY] [DIRECTORY]")) << out;
  EXPECT_NE(out.find("~/.local/share/inv"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(run_inv("--version", &out), 0);
  EXPECT_EQ(out, "inv 1.0\n");
  out.clear();
  EXPECT_EQ(run_inv("--no-such-option", &out), 2);
  EXPECT_NE(out.find("unknown option --no-such-option"), std::string::npos) << out;
  EXPECT_NE(out.find("Usage: inv"), std::string::npos) << out;
}

TEST_F(TerminalE2E, TheWorkingDirectoryIsTheArgumentOrTheDataHome) {
  ShellPane t;
  t.run(std::string(INV_BINARY) + " stock");
  ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  leave_from_menu(t);
  struct stat st {};
  ASSERT_EQ(stat((t.dir() / "stock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::exists(t.dir() / "stock" / "DATA"));
  EXPECT_TRUE(fs::exists(t.dir() / "stock" / "ZUL.HLP"));
  EXPECT_FALSE(fs::exists(t.dir() / "DATA")) << "nothing in the folder it was started from";

  // Without an argument: $XDG_DATA_HOME/inv (the pane's XDG_DATA_HOME).
  t.run(INV_BINARY);
  ASSERT_TRUE(t.wait_for("Help: Welcome")) << t.screen();
  t.keys({"Escape"});
  ASSERT_TRUE(t.wait_for("File: Sample")) << t.screen();
  leave_from_menu(t);
  EXPECT_TRUE(fs::exists(t.dir() / "xdg-data" / "inv" / "DATA"));
  EXPECT_FALSE(fs::exists(t.dir() / "DATA"));
}

}  // namespace
