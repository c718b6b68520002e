#include "engine/procedure_scope.h"
#include "platform/kit/colours.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/window.h"
#include "shell/shell.h"

namespace inv::shell {

namespace {

constexpr uint8_t FULL_BLOCK = 219;
const rt::Rect WHOLE_SCREEN{1, 1, rt::SCREEN_ROWS, rt::SCREEN_COLS};

void blank_screen(rt::Attr attr) {
  rt::screen().fill(WHOLE_SCREEN, ' ', attr);
  rt::screen().hide_cursor();
}

// 12 x 41 at row 8, column 20: a top line of full blocks and full blocks down
// both sides of rows 2 to 11.
void show_closing_window() {
  const rt::Attr attr = kit::colour(7, 1);
  rt::Window w(8, 20, 12, 41, attr);
  for (int col = 1; col <= 41; ++col) w.put_char(1, col, FULL_BLOCK, attr);
  for (int row = 2; row <= 11; ++row) {
    w.put_char(row, 1, FULL_BLOCK, attr);
    w.put_char(row, 41, FULL_BLOCK, attr);
  }
  w.show(3, 5, "Thank you for using this program!");
  w.show(7, 9, "(c) 2026 the inv developers");
  w.show(8, 11, "Made in Leeds, England");
  w.show(11, 11, "Press Any Key to Exit");
  // The release of the click that ended the program is no key.
  int key;
  do key = rt::keyboard().wait_key();
  while (keys::is_mouse(key) && !keys::is_mouse_press(key));
}

}  // namespace

void EXIT_SCR() {
  engine::ProcedureScope scope("Exit_Scr", "", {});
  rt::keyboard().stop_idle();
  blank_screen(kit::colour(7, 1));
  show_closing_window();
  blank_screen(kit::colour(7, 0));
  rt::cls();
}

}  // namespace inv::shell
