// Set Up -> Locations in the real program under tmux: add, rename, locate,
// delete, and a duplicate refused.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

using namespace std::chrono_literals;

// From a first start's welcome page to Set Up -> Locations.
void open_locations(inv::test::TmuxPane& p) {
  ASSERT_TRUE(p.wait_for("Help: Welcome")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Locations")) << p.screen();
  p.keys({"l"});
  ASSERT_TRUE(p.wait_for("Locations:")) << p.screen();
}

TEST(LocationsE2E, AddRenameLocateDeleteAndARefusedDuplicate) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::PaneOptions o;
  o.name = "inv-locations-e2e";
  o.command = "env TERM=xterm-256color " INV_BINARY " .";
  inv::test::TmuxPane p(o);
  open_locations(p);
  if (::testing::Test::HasFatalFailure()) return;

  // An empty list starts an add at once.
  p.text("Kitchen");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Kitchen")) << p.screen();
  p.keys({"Insert"});
  p.text("Den");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Den")) << p.screen();

  // KITCHEN after Kitchen is a duplicate.
  p.keys({"Insert"});
  p.text("KITCHEN");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("This key already exists")) << p.screen();
  p.keys({"F7"});

  // Locate Kitchen and rename it.
  p.text("ki");
  std::this_thread::sleep_for(700ms);
  p.keys({"Enter", "End"});
  p.text("ette");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Kitchenette")) << p.screen();

  // Delete Den (the first row).
  p.keys({"C-PageUp", "Delete"});
  ASSERT_TRUE(p.wait_for("Press ENTER to DELETE")) << p.screen();
  p.keys({"Enter"});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(p.screen().find("Den "), std::string::npos) << p.screen();
  EXPECT_NE(p.screen().find("Kitchenette"), std::string::npos) << p.screen();
  p.keys({"Escape"});
}

// Text of other scripts typed and pasted (bracketed paste, as tmux pastes
// for a program that asks for it) into the real program: shown in its
// columns, stored as UTF-8.
TEST(LocationsE2E, TypedAndPastedUnicodeIsShownInItsColumnsAndStored) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::PaneOptions o;
  o.name = "inv-unicode-e2e";
  o.command = "env TERM=xterm-256color LANG=C.UTF-8 " INV_BINARY " .";
  inv::test::TmuxPane p(o);
  open_locations(p);
  if (::testing::Test::HasFatalFailure()) return;

  p.text("Küche 東京");
  p.keys({"Enter"});
  // Ten columns of name and the blanks to the frame, where the frame stands
  // on every other row: the wide characters took their two columns each and
  // nothing after them moved.
  ASSERT_TRUE(p.wait_for("║ Küche 東京" + std::string(16, ' ') + "║")) << p.screen();
  EXPECT_NE(p.screen().find("║" + std::string(27, ' ') + "║"), std::string::npos) << p.screen();
  p.keys({"Insert"});
  p.tmux({"set-buffer", "--", "Łódź\nEast"});
  p.tmux({"paste-buffer", "-p", "-t", "t"});
  ASSERT_TRUE(p.wait_for("Łódź East")) << p.screen();
  p.keys({"Enter"});
  std::this_thread::sleep_for(300ms);
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_gone("Locate :")) << p.screen();
  EXPECT_EQ(inv::test::stored_text(p.dir() / "DATA" / "SET00001.db",
                                   "SELECT group_concat(ROOM, '|') FROM (SELECT ROOM FROM ROOM ORDER BY RECNO)"),
            "Küche 東京|Łódź East");
}

}  // namespace
