#pragma once
// The 25 x 80 text screen: one code page 437 byte and one attribute byte per
// cell, as the program's colours and character codes assume. All drawing goes
// to this buffer; displays render it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inv::rt {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
using Attr = uint8_t;

// Foreground 0-15 (16-31: the same colours blinking) on background 0-7.
constexpr Attr make_attr(int fg, int bg) {
  return static_cast<Attr>(((fg & 16) ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15));
}
constexpr int attr_fg(Attr a) { return a & 15; }
constexpr int attr_bg(Attr a) { return (a >> 4) & 7; }
constexpr bool attr_blink(Attr a) { return (a & 0x80) != 0; }

struct Cell {
  uint8_t ch = ' ';
  Attr attr = make_attr(7, 0);
  bool operator==(const Cell&) const = default;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 0..63 each
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 16>;
// The display's own standard colours.
const Palette& standard_palette();

// An area in screen coordinates: row 1..25, column 1..80.
struct Rect {
  int row = 1, col = 1, rows = 0, cols = 0;
  int bottom() const { return row + rows - 1; }
  int right() const { return col + cols - 1; }
  bool contains(int r, int c) const { return r >= row && r <= bottom() && c >= col && c <= right(); }
};

enum class CursorShape : uint8_t { Line, Block };

class Screen {
 public:
  Screen();

  // 1-based; positions outside the screen are ignored on writes.
  const Cell& at(int row, int col) const;
  void put_char(int row, int col, uint8_t ch, Attr attr);
  void put(int row, int col, std::string_view text, Attr attr);
  void fill(const Rect& area, uint8_t ch, Attr attr);
  void recolour(const Rect& area, Attr attr);
  // lines > 0 moves the area's text up, < 0 down; the freed lines are blanked.
  void scroll(const Rect& area, int lines, Attr attr);

  std::vector<Cell> save(const Rect& area) const;
  void restore(const Rect& area, const std::vector<Cell>& cells);

  void place_cursor(int row, int col);
  void hide_cursor();
  void set_cursor_shape(CursorShape shape);
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  CursorShape cursor_shape() const { return cursor_shape_; }

  // The row that has the focus (a table's bar, a form's field, a menu's
  // current item), so that a display that shows only part of the screen
  // keeps it in view; 0 for none.
  void set_focus_row(int row);
  int focus_row() const { return focus_row_; }

  const Palette& palette() const { return palette_; }
  void set_palette(const Palette& p);
  void set_palette_entry(int index, Rgb rgb);

  // Text of a run of cells, for tests and the help editor.
  std::string text(int row, int col, int length) const;
  // Increases on every change, so a display knows when to look.
  uint64_t version() const { return version_; }

  void clear(Attr attr = make_attr(7, 0));

 private:
  std::array<Cell, SCREEN_ROWS * SCREEN_COLS> cells_;
  Palette palette_;
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_visible_ = false;
  CursorShape cursor_shape_ = CursorShape::Line;
  int focus_row_ = 0;
  uint64_t version_ = 0;
};

Screen& screen();

// The cursor (place, visibility, shape) as it is now, back when this goes: a
// box or a child program over a field being edited leaves it its cursor.
class KeepCursor {
 public:
  KeepCursor();
  ~KeepCursor();
  KeepCursor(const KeepCursor&) = delete;
  KeepCursor& operator=(const KeepCursor&) = delete;

 private:
  int row_, col_;
  bool visible_;
  CursorShape shape_;
};

}  // namespace inv::rt
