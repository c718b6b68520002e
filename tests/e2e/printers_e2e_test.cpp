// Printers in the real program under tmux: a printer added with codes typed
// in both entry modes, copied, and selected from the Reports menu.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

using namespace std::chrono_literals;

TEST(PrintersE2E, AddCopyAndSelectAPrinter) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::PaneOptions o;
  o.name = "inv-printers-e2e";
  o.command = "env TERM=xterm-256color " INV_BINARY;
  inv::test::TmuxPane p(o);
  ASSERT_TRUE(p.wait_for("Help: Welcome")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Edit Printers")) << p.screen();
  p.keys({"e"});
  // The empty list starts an add at once.
  ASSERT_TRUE(p.wait_for("Printer Codes")) << p.screen();
  p.text("Laser");
  p.keys({"Enter"});
  p.text("027 069");
  p.keys({"Enter"});
  p.text("015");
  p.keys({"Enter"});
  // The finish-up codes typed as characters: Ctrl+V Esc, then E.
  p.keys({"M-t"});
  ASSERT_TRUE(p.wait_for("[x] ASCII.")) << p.screen();
  p.keys({"C-v", "Escape"});
  std::this_thread::sleep_for(300ms);  // the Esc on its own, not Alt+E
  p.text("E");
  p.keys({"F2"});
  ASSERT_TRUE(p.wait_for("CTRL+C=Copy Record")) << p.screen();
  ASSERT_TRUE(p.wait_for("Laser")) << p.screen();

  // The copy starts with Laser's codes and a name of its own.
  p.keys({"M-c"});
  ASSERT_TRUE(p.wait_for("027 069")) << p.screen();
  p.keys({"End"});
  p.text(" copy");
  p.keys({"F2"});
  ASSERT_TRUE(p.wait_for("Laser copy")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_gone("CTRL+C=Copy Record")) << p.screen();
  p.keys({"Escape"});

  // Reports -> Select Printer: pick the copy.
  p.keys({"r"});
  ASSERT_TRUE(p.wait_for("Select Printer")) << p.screen();
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Enter=select")) << p.screen();
  p.keys({"Down", "Enter"});
  ASSERT_TRUE(p.wait_gone("Enter=select")) << p.screen();
  p.keys({"Escape"});

  // The list marks the copy now; its codes were stored in decimal form.
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Edit Printers")) << p.screen();
  p.keys({"e"});
  ASSERT_TRUE(p.wait_for("Laser copy")) << p.screen();
  EXPECT_TRUE(p.wait_for("Laser copy           \xE2\x88\x9A")) << p.screen();
  p.keys({"Down", "Enter"});
  ASSERT_TRUE(p.wait_for("Printer Codes")) << p.screen();
  EXPECT_TRUE(p.wait_for("Finish Up: 027 069")) << p.screen();
  EXPECT_TRUE(p.wait_for("Condensed: 015")) << p.screen();
  p.keys({"F7"});
  ASSERT_TRUE(p.wait_gone("Printer Codes")) << p.screen();
  p.keys({"Escape"});
}

}  // namespace
