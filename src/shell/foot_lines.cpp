/*
 * Opens two one-line windows near the foot of the screen and paints the button bar in the upper
 * one and the key hints in the lower. Both are painted once, in the constructor.
 */
#include "shell/foot_lines.h"

#include <string>

#include "platform/kit/buttons.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"

namespace inv::shell {

namespace {


// The two rows stay next to each other however many help lines there are: with 2 of them this is
// row 22 and the key line is row 23.
int button_line_row() { return 24 - kit::help_line_count(); }
int key_line_row() { return 25 - kit::help_line_count(); }

void paint_button_line(const rt::Window& w) {
  w.show(1, 1, rt::all("█", rt::SCREEN_COLS));
  // DRAWBUTTON is given a column but no row, so the kit is told the row first.
  kit::set_button_row(w.row());
  int col = 79;
  kit::DRAWBUTTON("Quit", col, true);
  kit::DRAWBUTTON("Help", col, true);
}

void paint_key_line(const rt::Window& w) {
  const rt::Attr key = kit::colour(4, 7);
  const std::string arrows = "←→", bar = "│";
  w.show(1, 2, "F1", key);
  w.show(1, 4, "=");
  w.show(1, 5, "Help");
  w.show(1, 9, bar);
  w.show(1, 11, arrows, key);
  w.show(1, 15, "Home", key);
  w.show(1, 20, "End", key);
  w.show(1, 24, "to select then");
  w.show(1, 39, "Enter", key);
  w.show(1, 44, ", or press first letter");
  w.show(1, 68, bar);
  w.show(1, 70, "Esc", key);
  w.show(1, 73, "=");
  w.show(1, 74, "cancel");
}

}  // namespace

FootLines::FootLines()
    : buttons_(button_line_row(), 1, 1, rt::SCREEN_COLS, kit::colour(7, 0)),
      keys_(key_line_row(), 1, 1, rt::SCREEN_COLS, kit::colour(0, 7)) {
  paint_button_line(buttons_);
  paint_key_line(keys_);
}

}  // namespace inv::shell
