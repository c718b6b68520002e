// The real program under a file-size limit (ulimit -f): a write past it fails
// like a write to a full disk, with the stop box, and the program ends through
// its closing window with the terminal put back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inv::test::PaneOptions;
using inv::test::TmuxPane;

PaneOptions program_in(const fs::path& dir, const std::string& before) {
  PaneOptions o;
  o.name = "inv-limit-e2e";
  o.dir = dir;
  o.command = "env TERM=xterm-256color " + before + INV_BINARY " .";
  return o;
}

TEST(FileSizeLimitE2E, AWritePastTheLimitStopsWithDiskFullAndPutsTheTerminalBack) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  if (inv::test::run_command({"prlimit", "--version"}) != 0) GTEST_SKIP() << "prlimit is not installed";
  inv::test::PaneFolder folder;
  // The first start makes the files, without a limit.
  ASSERT_TRUE(inv::test::first_start(program_in(folder.path(), "")));

  // The pane's shell writes down how the program ended: tmux's own record of a
  // dead pane's status can stay empty when the machine is busy.
  PaneOptions o = program_in(folder.path(), "prlimit --fsize=65536 ");
  const fs::path status = folder.path() / "exit-status";
  o.command += "; echo $? > " + status.string();
  o.remain_on_exit = true;
  TmuxPane p(o);
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Locations")) << p.screen();
  p.keys({"l"});
  ASSERT_TRUE(p.wait_for("Locations:")) << p.screen();
  // Each location added grows the database's log, until it reaches the limit.
  bool stopped = false;
  for (int i = 0; i < 100 && !stopped; ++i) {
    std::string name = "Room " + std::to_string(100 + i);
    if (i > 0) p.keys({"Insert"});
    p.text(name);
    p.keys({"Enter"});
    ASSERT_TRUE(p.wait_until([&](const std::string& s) {
      stopped = s.find("Program Stop") != std::string::npos || s.find("Pane is dead") != std::string::npos;
      return stopped || s.find(name + " ") != std::string::npos;
    })) << p.screen();
  }
  ASSERT_TRUE(p.wait_for("Disk Full")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("Press Any Key to Exit")) << p.screen();
  p.keys({"Enter"});
  std::string end;
  EXPECT_TRUE(p.wait_until([&](const std::string&) {
    std::ifstream in(status);
    std::getline(in, end);
    return !end.empty();
  })) << p.screen();
  EXPECT_EQ(end, "1") << "a fault stopped the program";
  // Out of the alternate screen, mouse reports and keypad mode off.
  EXPECT_EQ(p.tmux({"display", "-p", "-t", "t",
                    "#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_standard_flag} #{keypad_flag}"}),
            "0 0 0 0 0\n");
}

}  // namespace
