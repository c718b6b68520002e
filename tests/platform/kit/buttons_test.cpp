/*
 * Draws buttons, menu items and radio buttons on a headless screen and checks the cells, colours
 * and keys that come of it. A button is remembered where it was drawn, on the row set beforehand,
 * and GETICONS later matches the last mouse press against these places to give a key. The order
 * therefore matters: clear the old buttons, set the row, draw, and only then click. The mode and
 * action passed to GETICONS can change the key that a caption stands for.
 */
#include <gtest/gtest.h>

#include "platform/kit/buttons.h"
#include "platform/kit/key_aliases.h"
#include "platform/kit/menu_options.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/window.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;

// The key GETICONS gives for a click at (row, col).
int key_for_click(Headless& h, int row, int col, const std::string& mode, int action = 0) {
  h.script().mouse(row, col);
  // Tells a run that never reached GETICONS from its answer 0, which means that the click gave no
  // key.
  int key = -1;
  h.run([&] {
    // Takes the scripted click from the keyboard first, as GETICONS works from the press already
    // made.
    rt::keyboard().wait_key();
    key = GETICONS(mode, action);
  });
  return key;
}

TEST(Buttons, DrawnWithHotLetterAndRemembered) {
  Headless h;
  clear_buttons();
  set_button_row(1);
  int col = 2;
  // The caption gets a blank on either side and fills columns 2 to 6; column 7 stays free, so the
  // next button starts at 8.
  DRAWBUTTON("Add", col);
  EXPECT_EQ(col, 8) << "\" Add \" is 5 wide, one column between buttons";
  DRAWBUTTON("~Copy", col);
  EXPECT_EQ(Headless::text(1, 2, 12), " Add   Copy ");
  EXPECT_NE(Headless::attr(1, 9), Headless::attr(1, 10)) << "the hot letter C stands out";
  EXPECT_EQ(Headless::attr(1, 10), Headless::attr(1, 11));
  int right = 79;
  // Drawn from the right, the column given is the button's last: six columns end at 79, so it
  // starts at 74. With one column left free, the next button would end at 72.
  DRAWBUTTON("Help", right, true);
  EXPECT_EQ(Headless::text(1, 74, 6), " Help ");
  EXPECT_EQ(right, 72);
}

struct CaptionCase {
  std::string caption;
  std::string mode;
  int action;
  int key;
};

TEST(Buttons, GeticonsTurnsAClickIntoTheCaptionsKey) {
  // The same caption can mean different keys: Done is Ctrl-Esc in mode T with action 0 but Enter
  // with action 4. A tilde marks the hot letter wherever it stands, so "add ~Batch" gives Alt-B.
  // Add has no key in mode M and gives 0.
  const CaptionCase cases[] = {
      {"Add", "T", 0, keys::INS},
      {"Edit", "T", 0, keys::ENTER},
      {"Select", "T", 4, keys::ENTER},
      {"Del", "T", 0, keys::DEL},
      {"Done", "T", 0, keys::CTRL_ESC},
      {"Done", "T", 4, keys::ENTER},
      {"Help", "T", 0, keys::f(1)},
      {"~Copy", "T", 0, keys::alt('C')},
      {"add ~Batch", "T", 0, keys::alt('B')},
      {"Cancel", "F", 1, keys::CTRL_ESC},
      {"OK", "F", 2, keys::CTRL_ENTER},
      {"OK", "F", 3, keys::ENTER},
      {"Help", "F", 2, keys::f(1)},
      {"Quit", "M", 0, keys::ESC},
      {"Help", "M", 0, keys::f(1)},
      {"Add", "M", 0, 0},
  };
  for (const auto& c : cases) {
    Headless h;
    clear_buttons();
    set_button_row(24);
    int col = 10;
    DRAWBUTTON(c.caption, col);
    EXPECT_EQ(key_for_click(h, 24, 11, c.mode, c.action), c.key) << c.caption << " " << c.mode << c.action;
  }
}

TEST(Buttons, GroupOfButtonsEachWithItsKey) {
  Headless h;
  clear_buttons();
  set_button_row(1);
  int col = 1;
  // One call draws three buttons: columns 1 to 9, 11 to 21 and 23 to 32, with separators at 10 and
  // 22. The clicks below fall inside these ranges, or on the first separator.
  DRAWBUTTON("~Tag all│~Untag all│~Flip all", col);
  EXPECT_EQ(Headless::text(1, 1, 32), " Tag all │ Untag all │ Flip all ");
  EXPECT_EQ(key_for_click(h, 1, 3, "T"), keys::alt('T'));
  EXPECT_EQ(key_for_click(h, 1, 14, "T"), keys::alt('U'));
  EXPECT_EQ(key_for_click(h, 1, 30, "T"), keys::alt('F'));
  EXPECT_EQ(key_for_click(h, 1, 10, "T"), 0) << "the separator is no button";
  // The click on the separator just before leaves no pressed caption. After a hit the caption
  // comes back with its tilde, as it was given to DRAWBUTTON.
  EXPECT_EQ(FSBTNPRSICON(1), "");
  key_for_click(h, 1, 14, "T");
  EXPECT_EQ(FSBTNPRSICON(1), "~Untag all");
}

TEST(Buttons, GivenKeyAndMissesAndClearedPress) {
  Headless h;
  clear_buttons();
  set_button_row(25);
  int col = 1;
  // The caption has no tilde; the key comes from the last argument.
  DRAWBUTTON("Notes", col, false, keys::alt('N'));
  EXPECT_EQ(key_for_click(h, 25, 3, "F"), keys::alt('N'));
  EXPECT_EQ(key_for_click(h, 25, 40, "F"), 0) << "beside every button";
  EXPECT_EQ(key_for_click(h, 24, 3, "F"), 0) << "another row";
  // Presses the button again, since the two clicks before it missed; without this the 0 after
  // clearing would prove nothing.
  key_for_click(h, 25, 3, "F");
  CLEARBTNPRS();
  EXPECT_EQ(GETICONS("F"), 0);
  EXPECT_EQ(FFBTNPRS(), 0);
}

TEST(Mouse, PressPositionAndArea) {
  Headless h;
  h.script().mouse(7, 12, 1, true, true);
  h.run([] { rt::keyboard().wait_key(); });
  EXPECT_EQ(FFBTNPRS(), 1);
  EXPECT_EQ(FLBTNPRSROW(), 7);
  EXPECT_EQ(FLBTNPRSCOL(), 12);
  // The area is one row high and five columns wide: from column 10 it reaches 14 and holds the
  // press at 12, while from 13 it starts too far right.
  EXPECT_TRUE(FFBTNPRSIN(7, 10, 1, 5));
  EXPECT_FALSE(FFBTNPRSIN(7, 13, 1, 5));
  EXPECT_FALSE(FFBTNPRSIN(7, 10, 1, 5, 2)) << "another button";
  EXPECT_TRUE(FFSHIFTSTATE());
  SETPTRLIMIT(1, 1, 10, 40);
  POSMSEPTR(20, 60);
  EXPECT_EQ(FLMSEPTRROW(), 10) << "kept inside the limits";
  EXPECT_EQ(FLMSEPTRCOL(), 40);
  EXPECT_EQ(double_click_ms(), 200);
  EXPECT_EQ(locator_delay_ms(), 500);
}

TEST(MenuItems, HotPairOnTheFirstExactMatch) {
  Headless h;
  const rt::Attr hot = rt::make_attr(14, 2), text = rt::make_attr(6, 2);
  const rt::Attr chot = rt::make_attr(14, 7), ctext = rt::make_attr(1, 7);
  std::vector<MenuItem> items = {
      {'S', hot, text, chot, ctext, 5, 2, 15, " Select File    and more"},
      {'a', hot, text, chot, ctext, 6, 2, 15, " Read Me"},
  };
  // Makes the second item the current one. The width of 15 covers columns 2 to 16, so the tail
  // "and more" is cut off.
  SHOWOPTIONS(items, 2, 2);
  EXPECT_EQ(Headless::text(5, 2, 16), " Select File    ") << "width characters painted";
  EXPECT_EQ(Headless::attr(5, 3), hot) << "the S";
  EXPECT_EQ(Headless::attr(5, 2), text);
  EXPECT_EQ(Headless::attr(5, 4), text);
  EXPECT_EQ(Headless::attr(5, 16), text);
  EXPECT_EQ(Headless::attr(5, 17), rt::make_attr(7, 0)) << "nothing beyond the width";
  // Current item: "R" is not the hot letter "a"; the first "a" is in "Read".
  EXPECT_EQ(Headless::attr(6, 3), ctext);
  EXPECT_EQ(Headless::attr(6, 5), chot);
  EXPECT_EQ(Headless::attr(6, 7), ctext);
  EXPECT_EQ(rt::screen().focus_row(), 6) << "the current item's row has the focus";
}

TEST(RadioButtons, ChosenOneMarked) {
  Headless h;
  rt::Window w(5, 10, 6, 20, rt::make_attr(0, 7));
  // Positions inside the window count from 1 at its corner, so row 2, column 2 of a window at (5,
  // 10) is row 6, column 11 of the screen.
  RADIOB(w, 2, 2, {"Screen", "Printer", "File"}, 2);
  EXPECT_EQ(Headless::text(6, 11, 10), "( ) Screen");
  EXPECT_EQ(Headless::text(7, 11, 11), "(•) Printer");
  EXPECT_EQ(Headless::text(8, 11, 8), "( ) File");
}

}  // namespace
}  // namespace inv::kit
