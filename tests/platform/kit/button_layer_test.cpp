/*
 * Checks which buttons answer a click while one screen lies over another, and that the idle date
 * keeps clear of buttons on the top line. The drawn buttons are state shared between tests, so
 * each test clears them before drawing its own.
 */
#include <gtest/gtest.h>

#include "platform/kit/buttons.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/window.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;

// wait_key has to take the click before GETICONS can turn it into a key. A click that meets no
// working button gives 0.
int click_key(Headless& h, int row, int col) {
  int key = 0;
  h.script().mouse(row, col);
  h.run([&] {
    rt::keyboard().wait_key();
    key = GETICONS("T");
  });
  return key;
}

TEST(ButtonLayer, TheButtonsBelowWorkAgainWhenTheScreenOverThemCloses) {
  Headless h;
  clear_buttons();
  set_button_row(1);
  int col = 2;
  DRAWBUTTON("Add", col);
  {
    ButtonLayer layer;
    int c = 2;
    DRAWBUTTON("Cancel", c);
    // Both buttons start in column 2, so the same click at column 3 tells which layer answers.
    EXPECT_EQ(click_key(h, 1, 3), keys::CTRL_ESC) << "the form's own button";
  }
  EXPECT_EQ(click_key(h, 1, 3), keys::INS) << "the table's button once the form is gone";
  clear_buttons();
}

TEST(ButtonLayer, AButtonBelowWorksWhereItCanStillBeSeen) {
  Headless h;
  clear_buttons();
  set_button_row(21);
  int col = 79;
  DRAWBUTTON("Quit", col, true);  // the main window's, at the foot
  set_button_row(1);
  int c = 2;
  DRAWBUTTON("Del", c);  // a table's, on the top line
  {
    ButtonLayer table;
    // The window covers the whole of row 1 and leaves row 21 in sight. The form's button starts at
    // column 20, so nothing of the form's own answers at column 3.
    rt::Window bar(1, 1, 1, rt::SCREEN_COLS, rt::make_attr(0, 7));  // a form's button line over it
    int f = 20;
    DRAWBUTTON("Cancel", f);
    EXPECT_EQ(click_key(h, 21, 77), keys::ESC) << "Quit still shows and works";
    EXPECT_EQ(click_key(h, 1, 3), 0) << "Del is covered by the form's button line";
  }
  clear_buttons();
}

TEST(Idle, DateAndTimeMoveLeftOfButtonsOnTheTopLine) {
  Headless h;
  clear_buttons();
  set_button_row(1);
  int right = rt::SCREEN_COLS - 1;
  DRAWBUTTON("Help", right, true);
  DRAWBUTTON("Done", right, true);
  // Help is drawn first and Done to its left, so the text from Done's start to the edge holds
  // both.
  int done_col = button_start_after(1, 41);
  std::string help_and_done = Headless::text(1, done_col, rt::SCREEN_COLS - done_col);
  ZUV_IDLE();
  EXPECT_EQ(Headless::text(1, done_col, rt::SCREEN_COLS - done_col), help_and_done) << Headless::dump();
  EXPECT_NE(Headless::row_text(1).find("12/21/26"), std::string::npos) << Headless::dump();
  clear_buttons();
  ZUV_IDLE();
  EXPECT_EQ(Headless::text(1, 53, 8), "12/21/26");
}

}  // namespace
}  // namespace inv::kit
