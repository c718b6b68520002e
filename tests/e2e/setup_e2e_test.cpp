// The real program in tmux: a colour set shown before it is stored and put
// back by Esc; a second inventory added, selected, used and deleted beside
// the first, whose data stay as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A terminal that cannot change its own colours (tmux-256color has no ccc):
// every colour is drawn from the palette entries, as the nearest of 256
// colours or, with COLORTERM=truecolor, as direct colour.
inv::test::PaneOptions program_pane(const std::string& name, const std::string& colorterm = "") {
  inv::test::PaneOptions o;
  o.name = name;
  o.command = "env TERM=tmux-256color COLORTERM=" + colorterm + " " INV_BINARY " .";
  return o;
}

void start_to_menu(inv::test::TmuxPane& p) {
  ASSERT_TRUE(p.wait_for("Help: Welcome")) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
}

// Row 3 of the screen (the menu bar) with its colour sequences.
std::string menu_bar_in_colour(inv::test::TmuxPane& p) {
  return p.tmux({"capture-pane", "-p", "-e", "-t", "t", "-S", "2", "-E", "2"});
}

class ColourModes : public ::testing::TestWithParam<const char*> {};

TEST_P(ColourModes, AColourSetShowsBeforeItIsStoredAndEscPutsTheStoredOneBack) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::TmuxPane p(program_pane("inv-colours-e2e", GetParam()));
  start_to_menu(p);
  p.keys({"s", "s"});
  ASSERT_TRUE(p.wait_for("Enter Color Selection")) << p.screen();
  std::this_thread::sleep_for(200ms);
  const std::string standard = menu_bar_in_colour(p);
  ASSERT_NE(standard.find('\x1b'), std::string::npos) << standard;
  p.keys({"Right", "Right"});  // STANDARD, USER1, USER2
  EXPECT_TRUE(p.wait_until([&](const std::string&) { return menu_bar_in_colour(p) != standard; }))
      << "USER2 shows before it is stored";
  const std::string user2 = menu_bar_in_colour(p);
  p.keys({"Escape"});
  EXPECT_TRUE(p.wait_until([&](const std::string&) { return menu_bar_in_colour(p) == standard; }));
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_gone("Enter Color Selection")) << p.screen();
  EXPECT_NE(p.screen().find("STANDARD Color"), std::string::npos) << p.screen();

  // Chosen again and stored with Enter, it stays.
  p.keys({"s", "s"});
  ASSERT_TRUE(p.wait_for("Enter Color Selection")) << p.screen();
  p.keys({"Right", "Right", "Enter"});
  ASSERT_TRUE(p.wait_for("USER2 Color")) << p.screen();
  EXPECT_TRUE(p.wait_until([&](const std::string&) { return menu_bar_in_colour(p) == user2; }));
  p.keys({"Escape", "Escape"});
  EXPECT_TRUE(p.wait_for("Press Any Key to Exit")) << p.screen();
}

INSTANTIATE_TEST_SUITE_P(SetupE2E, ColourModes, ::testing::Values("", "truecolor"),
                         [](const auto& info) { return std::string(*info.param ? "DirectColour" : "Colours256"); });

TEST(SetupE2E, ASecondInventoryIsAddedSelectedUsedAndDeletedBesideTheFirst) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::TmuxPane p(program_pane("inv-file-sets-e2e"));
  const fs::path set1 = p.dir() / "DATA/SET00001.db", set2 = p.dir() / "DATA/SET00002.db";
  start_to_menu(p);

  // A location in the first inventory.
  p.keys({"s", "l"});
  ASSERT_TRUE(p.wait_for("Locations:")) << p.screen();
  p.text("Kitchen");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Kitchen")) << p.screen();
  p.keys({"Escape", "Escape"});
  ASSERT_TRUE(p.wait_gone("Locations:")) << p.screen();

  // A second one, added and selected: its files wait for their first use.
  p.keys({"f", "s"});
  ASSERT_TRUE(p.wait_for("Press F2 to Edit Name")) << p.screen();
  p.keys({"Insert"});
  p.text("Cottage");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Cottage                   0002")) << p.screen();
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("File: Cottage")) << p.screen();
  EXPECT_FALSE(fs::exists(set2));
  p.keys({"Escape", "s", "l"});
  ASSERT_TRUE(p.wait_for("Locations:")) << p.screen();
  EXPECT_EQ(p.screen().find("Kitchen"), std::string::npos) << p.screen();
  p.text("Barn");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Barn")) << p.screen();
  p.keys({"Escape", "Escape"});
  ASSERT_TRUE(p.wait_gone("Locations:")) << p.screen();
  EXPECT_TRUE(fs::exists(set2));

  // Back to the first: its location is there as it was.
  p.keys({"f", "s"});
  ASSERT_TRUE(p.wait_for("Press F2 to Edit Name")) << p.screen();
  p.keys({"Down", "Enter"});
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"Escape", "s", "l"});
  ASSERT_TRUE(p.wait_for("Kitchen")) << p.screen();
  EXPECT_EQ(p.screen().find("Barn"), std::string::npos) << p.screen();
  p.keys({"Escape", "Escape"});
  ASSERT_TRUE(p.wait_gone("Locations:")) << p.screen();

  // The second deleted while the first is current.
  p.keys({"f", "s"});
  ASSERT_TRUE(p.wait_for("Press F2 to Edit Name")) << p.screen();
  p.keys({"Up", "Delete"});
  ASSERT_TRUE(p.wait_for("Press ENTER to DELETE")) << p.screen();
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("Delete all Cottage files")) << p.screen();
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_for("DELETED FILES")) << p.screen();
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_gone("Cottage")) << p.screen();
  EXPECT_FALSE(fs::exists(set2));
  EXPECT_FALSE(fs::exists(set2.string() + "-wal"));
  EXPECT_FALSE(fs::exists(set2.string() + "-shm"));
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_gone("Press F2 to Edit Name")) << p.screen();
  EXPECT_NE(p.screen().find("File: Sample"), std::string::npos) << p.screen();
  p.keys({"Escape", "s", "l"});
  ASSERT_TRUE(p.wait_for("Kitchen")) << p.screen();
  EXPECT_TRUE(fs::exists(set1));
  p.keys({"Escape", "Escape", "Escape"});
  EXPECT_TRUE(p.wait_for("Press Any Key to Exit")) << p.screen();
}

}  // namespace
