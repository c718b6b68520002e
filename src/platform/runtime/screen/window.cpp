/*
 * Draws windows over the shared text screen. The constructor saves, fills and frames its area in
 * that order and then joins the stack; the destructor puts the saved cells back and leaves it. In
 * between, the drawing methods turn window coordinates into screen ones and hand the work to
 * screen(). A window keeps no picture of its own contents, only of what it covered, so windows
 * that overlap have to close in the reverse of their opening order.
 */
#include "platform/runtime/screen/window.h"

#include <algorithm>

namespace inv::rt {

namespace {
// Built at first use. The pointers do not own the windows: each one adds itself when it opens and
// takes itself out when it goes.
std::vector<const Window*>& stack() {
  static std::vector<const Window*> s;
  return s;
}

// The initialisers in chars_of rely on this field order: top row, the two sides, bottom row.
struct FrameChars {
  uint8_t tl, top, tr, left, right, bl, bottom, br;
};

FrameChars chars_of(Frame f) {
  switch (f) {
    case Frame::Single: return {218, 196, 191, 179, 179, 192, 196, 217};
    case Frame::Double: return {201, 205, 187, 186, 186, 200, 205, 188};
    case Frame::SingleDouble: return {218, 196, 183, 179, 186, 212, 205, 188};
    case Frame::Block: return {219, 219, 219, 219, 219, 219, 219, 219};
    case Frame::None: break;
  }
  return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
}
}  // namespace

// The edges leave out the corners, which are drawn last. An area at row 3, column 5 of 4 x 10 gets
// its top and bottom in columns 6 to 13 and its sides in rows 4 and 5.
void draw_frame(Screen& s, const Rect& a, Frame frame, Attr attr) {
  if (frame == Frame::None || a.rows < 1 || a.cols < 1) return;
  FrameChars f = chars_of(frame);
  for (int c = a.col + 1; c < a.right(); ++c) {
    s.put_char(a.row, c, f.top, attr);
    s.put_char(a.bottom(), c, f.bottom, attr);
  }
  for (int r = a.row + 1; r < a.bottom(); ++r) {
    s.put_char(r, a.col, f.left, attr);
    s.put_char(r, a.right(), f.right, attr);
  }
  s.put_char(a.row, a.col, f.tl, attr);
  s.put_char(a.row, a.right(), f.tr, attr);
  s.put_char(a.bottom(), a.col, f.bl, attr);
  s.put_char(a.bottom(), a.right(), f.br, attr);
}

Window::Window(int row, int col, int rows, int cols, Attr attr, Frame frame, bool fill)
    : Window(Rect{row, col, rows, cols}, attr, frame, fill) {}

Window::Window(const Rect& area, Attr attr, Frame frame, bool fill) : area_(area), attr_(attr) {
  // Must come before anything is drawn, or closing would bring back the window itself.
  saved_ = screen().save(area_);
  if (fill) screen().fill(area_, ' ', attr_);
  draw_frame(screen(), area_, frame, attr_);
  stack().push_back(this);
}

Window::~Window() {
  screen().restore(area_, saved_);
  // The focus went with the window (its bar, its current item).
  int focus = screen().focus_row();
  if (focus >= area_.row && focus <= area_.bottom()) screen().set_focus_row(0);
  auto& s = stack();
  // Looked up rather than popped, so the right entry goes even if this window is not on top.
  auto it = std::find(s.begin(), s.end(), this);
  if (it != s.end()) s.erase(it);
}

// With the cursor in row 20, 8 rows would end in row 28, so the window starts in row 18 instead.
// One larger than the screen starts at 1 and keeps its size.
Rect Window::below_cursor(int rows, int cols) {
  int row = screen().cursor_row() + 1;
  int col = screen().cursor_col();
  if (row + rows - 1 > SCREEN_ROWS) row = std::max(1, SCREEN_ROWS - rows + 1);
  if (col + cols - 1 > SCREEN_COLS) col = std::max(1, SCREEN_COLS - cols + 1);
  return Rect{row, col, rows, cols};
}

Rect Window::to_screen(int row, int col, int rows, int cols) const {
  // The part of the area that lies inside the window: nothing spills over it.
  int top = std::max(screen_row(row), area_.row);
  int left = std::max(screen_col(col), area_.col);
  int bottom = std::min(screen_row(row) + rows - 1, area_.bottom());
  int right = std::min(screen_col(col) + cols - 1, area_.right());
  // In a window on rows 5 to 14, 6 rows from row 8 start in screen row 12 and are cut to 3. An
  // area wholly outside gets a size of 0.
  return Rect{top, left, std::max(0, bottom - top + 1), std::max(0, right - left + 1)};
}

void Window::show(int row, int col, std::string_view text) const { show(row, col, text, attr_); }

// Only the row is checked here; the column limits go to put(), so text that starts left of the
// window still shows the part that reaches into it.
void Window::show(int row, int col, std::string_view text, Attr attr) const {
  if (row < 1 || row > area_.rows) return;
  screen().put(screen_row(row), screen_col(col), text, attr, area_.col, area_.right());
}

void Window::put_char(int row, int col, uint8_t ch, Attr attr) const {
  if (row < 1 || row > area_.rows || col < 1 || col > area_.cols) return;
  screen().put_char(screen_row(row), screen_col(col), ch, attr);
}

void Window::blank() const { screen().fill(area_, ' ', attr_); }

void Window::blank(int row, int col, int rows, int cols) const { blank(row, col, rows, cols, attr_); }

void Window::blank(int row, int col, int rows, int cols, Attr attr) const {
  screen().fill(to_screen(row, col, rows, cols), ' ', attr);
}

void Window::recolour(int row, int col, int rows, int cols, Attr attr) const {
  screen().recolour(to_screen(row, col, rows, cols), attr);
}

void Window::scroll(int row, int col, int rows, int cols, int lines) const {
  screen().scroll(to_screen(row, col, rows, cols), lines, attr_);
}

void Window::frame(int row, int col, int rows, int cols, Frame f) const { frame(row, col, rows, cols, f, attr_); }

// The frame runs round the area after it is cut, so its edge stays inside the window.
void Window::frame(int row, int col, int rows, int cols, Frame f, Attr attr) const {
  draw_frame(screen(), to_screen(row, col, rows, cols), f, attr);
}

void Window::place_cursor(int row, int col) const { screen().place_cursor(screen_row(row), screen_col(col)); }

const std::vector<const Window*>& window_stack() { return stack(); }

// Null when no window is open.
const Window* top_window() { return stack().empty() ? nullptr : stack().back(); }

}  // namespace inv::rt
