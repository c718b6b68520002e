#pragma once
// The 25 x 80 text screen: one character and one attribute byte per cell,
// as the program's colours assume. A cell holds a grapheme (a character, or
// one with its combining marks, an emoji sequence); a wide one takes two
// cells, the second marked as its right half. The program draws its boxes
// and graphic characters as code page 437 bytes and its text as UTF-8. All
// drawing goes to this buffer; displays render it.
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

// What a cell shows: a code point, or (with GRAPHEME set) the number of one
// of the graphemes of several code points the screen has met.
using Glyph = char32_t;
constexpr Glyph GRAPHEME = 0x80000000;
// The right half of the wide glyph in the cell before.
constexpr Glyph WIDE_RIGHT = 0xFFFFFFFF;

// The glyph of one grapheme (an ill-formed one is U+FFFD).
Glyph glyph_of(std::string_view grapheme);
// The glyph of a code page 437 byte (0 is a blank).
Glyph cp437_cell(uint8_t b);
// Its text (UTF-8; empty for WIDE_RIGHT) and the cells it takes, 1 or 2.
std::string glyph_text(Glyph g);
int glyph_cells(Glyph g);

struct Cell {
  Glyph ch = ' ';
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
  // A cell as it is seen: a wide glyph whose right half was drawn over, or
  // a right half whose glyph was, shows as a blank.
  Cell shown(int row, int col) const;
  // A code page 437 character (a box line, a graphic character).
  void put_char(int row, int col, uint8_t ch, Attr attr);
  void put_glyph(int row, int col, Glyph g, Attr attr);
  // UTF-8 text from col on, grapheme by grapheme, within columns from .. to
  // (a wide grapheme cut by either is a blank). Control characters take no
  // cell and show nothing.
  void put(int row, int col, std::string_view text, Attr attr, int from = 1, int to = SCREEN_COLS);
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

  // Text of a run of cells as they are seen (UTF-8; the right half of a
  // wide glyph adds nothing), for tests and the help editor.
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
