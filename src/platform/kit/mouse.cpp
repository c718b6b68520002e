#include <algorithm>

#include "platform/kit/key_aliases.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/window.h"

namespace inv::kit {

namespace {
struct Pointer {
  rt::Rect limit{1, 1, rt::SCREEN_ROWS, rt::SCREEN_COLS};
  // Where POSMSEPTR put it, valid until the mouse reports from elsewhere.
  int row = 0, col = 0;
  int reported_row = 0, reported_col = 0;
};
Pointer& pointer() {
  static Pointer p;
  return p;
}
bool moved_since_placed() {
  const auto& m = rt::keyboard().mouse();
  const auto& p = pointer();
  return p.row == 0 || m.row != p.reported_row || m.col != p.reported_col;
}
}  // namespace

bool FFMSEPRESENT() { return rt::keyboard().mouse().present; }
int FFBTNPRS() { return rt::keyboard().mouse().button; }
int FLBTNPRSROW() { return rt::keyboard().mouse().row; }
int FLBTNPRSCOL() { return rt::keyboard().mouse().col; }

bool FFBTNPRSIN(int row, int col, int rows, int cols, int button) {
  const auto& m = rt::keyboard().mouse();
  return m.button != 0 && m.button == button && rt::Rect{row, col, rows, cols}.contains(m.row, m.col);
}

void CLEARBTNPRS() { rt::keyboard().clear_mouse_press(); }

// The terminal draws its own pointer, shown whenever the mouse is reported.
void SHOWMSEPTR() {}
void HIDEMSEPTR() {}

void POSMSEPTR(int row, int col) {
  Pointer& p = pointer();
  p.row = std::clamp(row, p.limit.row, p.limit.bottom());
  p.col = std::clamp(col, p.limit.col, p.limit.right());
  p.reported_row = rt::keyboard().mouse().row;
  p.reported_col = rt::keyboard().mouse().col;
}

void SETPTRLIMIT(int row, int col, int rows, int cols) {
  pointer().limit = rt::Rect{row, col, std::max(rows, 1), std::max(cols, 1)};
}

int FLMSEPTRROW() { return moved_since_placed() ? rt::keyboard().mouse().row : pointer().row; }
int FLMSEPTRCOL() { return moved_since_placed() ? rt::keyboard().mouse().col : pointer().col; }

// The terminal reports Shift only with mouse presses; masks 1 and 2 are the
// right and left Shift keys.
bool FFSHIFTSTATE(int mask) { return (mask & 3) != 0 && rt::keyboard().mouse().shift; }

int double_click_ms() { return 200; }
int locator_delay_ms() { return 500; }

}  // namespace inv::kit
