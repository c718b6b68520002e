/*
 * Keeps the cells, colours, cursor and focus row that a display draws. Text is split into
 * graphemes and each becomes a glyph, numbered in a shared table when it has several code points;
 * a double-width glyph fills its own cell and puts WIDE_RIGHT in the next. Cell changes pass
 * through put_glyph, which raises the version only for a real difference, as the cursor and
 * palette setters do for theirs. Areas are clipped to the screen before their cells are touched.
 */
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <unordered_map>

#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

const Palette& standard_palette() {
  // Each component runs from 0 to 63, the range set_palette_entry also keeps to.
  static const Palette p = {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  return p;
}

namespace {

// The graphemes of several code points met so far, numbered. A screen sees
// few (what the user types and the records hold); past the limit a grapheme
// shows as its first character.
class GraphemeTable {
 public:
  static constexpr std::size_t LIMIT = 1 << 16;

  // A grapheme's number is its index in both texts_ and cells_, so the two must grow together.
  // Nothing is ever removed, which keeps the glyphs already stored in cells valid.
  Glyph glyph(std::string_view g) {
    auto it = numbers_.find(std::string(g));
    if (it != numbers_.end()) return GRAPHEME | it->second;
    if (texts_.size() >= LIMIT) return text::decode(g, 0).code_point;
    const auto n = static_cast<uint32_t>(texts_.size());
    texts_.emplace_back(g);
    cells_.push_back(static_cast<uint8_t>(text::grapheme_cells(g) > 1 ? 2 : 1));
    numbers_.emplace(std::string(g), n);
    return GRAPHEME | n;
  }
  // g must be a numbered glyph; taking off the GRAPHEME bit leaves its index.
  const std::string& text(Glyph g) const { return texts_[g & ~GRAPHEME]; }
  int cells(Glyph g) const { return cells_[g & ~GRAPHEME]; }

 private:
  std::vector<std::string> texts_;
  std::vector<uint8_t> cells_;
  std::unordered_map<std::string, uint32_t> numbers_;
};

GraphemeTable& graphemes() {
  static GraphemeTable t;
  return t;
}

// WIDE_RIGHT is ruled out first, so that the marker is never looked up in the table.
bool interned(Glyph g) { return g != WIDE_RIGHT && (g & GRAPHEME) != 0; }

bool wide(Glyph g) { return g != WIDE_RIGHT && glyph_cells(g) == 2; }

bool on_screen(int row, int col) {
  return row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS;
}
// Only for positions that on_screen accepts: row 1, column 1 is 0, and row 2, column 1 is
// SCREEN_COLS.
int index(int row, int col) { return (row - 1) * SCREEN_COLS + (col - 1); }

// The part of an area that lies on the screen.
Rect clip(const Rect& a) {
  Rect r;
  r.row = std::max(a.row, 1);
  r.col = std::max(a.col, 1);
  int bottom = std::min(a.bottom(), SCREEN_ROWS);
  int right = std::min(a.right(), SCREEN_COLS);
  // An area wholly off the screen ends with zero rows or columns, never a negative number, so
  // loops over it do nothing.
  r.rows = std::max(0, bottom - r.row + 1);
  r.cols = std::max(0, right - r.col + 1);
  return r;
}
}  // namespace

Glyph glyph_of(std::string_view g) {
  if (g.empty()) return ' ';
  const text::Decoded first = text::decode(g, 0);
  // Tested before the length, so malformed bytes show as the replacement character and never enter
  // the table.
  if (!text::is_valid(g)) return text::REPLACEMENT;
  if (first.length == g.size()) return first.code_point;
  return graphemes().glyph(g);
}

Glyph cp437_cell(uint8_t b) { return b == 0 ? U' ' : cp437_glyph(b); }

std::string glyph_text(Glyph g) {
  if (g == WIDE_RIGHT) return {};
  if (interned(g)) return graphemes().text(g);
  std::string out;
  text::append(out, g);
  return out;
}

int glyph_cells(Glyph g) {
  if (g == WIDE_RIGHT) return 0;
  if (interned(g)) return graphemes().cells(g);
  return text::code_point_cells(g) > 1 ? 2 : 1;
}

Screen::Screen() : palette_(standard_palette()) {}

const Cell& Screen::at(int row, int col) const {
  static const Cell outside{};
  return on_screen(row, col) ? cells_[index(row, col)] : outside;
}

Cell Screen::shown(int row, int col) const {
  Cell c = at(row, col);
  // Overwriting one half of a wide character can leave the other behind. A half without its
  // partner shows as a blank, while the stored cell stays as it is.
  if (c.ch == WIDE_RIGHT) {
    if (col <= 1 || !wide(at(row, col - 1).ch)) c.ch = ' ';
  } else if (wide(c.ch) && (col >= SCREEN_COLS || at(row, col + 1).ch != WIDE_RIGHT)) {
    c.ch = ' ';
  }
  return c;
}

void Screen::put_glyph(int row, int col, Glyph g, Attr attr) {
  if (!on_screen(row, col)) return;
  Cell& c = cells_[index(row, col)];
  if (c.ch != g || c.attr != attr) {
    c = Cell{g, attr};
    ++version_;
  }
}

void Screen::put_char(int row, int col, uint8_t ch, Attr attr) { put_glyph(row, col, cp437_cell(ch), attr); }

// Columns left of from are counted but not drawn: with from at 1, a plain string put at column -1
// shows from its third character on.
void Screen::put(int row, int col, std::string_view s, Attr attr, int from, int to) {
  from = std::max(from, 1);
  to = std::min(to, SCREEN_COLS);
  auto printable_ascii = [](char c) { return c >= ' ' && c <= '~'; };
  for (std::size_t at = 0; at < s.size();) {
    if (col > to) return;
    // Printable ASCII, the most of what screens show, a cell a byte; but
    // the last of a run may begin a grapheme with what follows it.
    if (printable_ascii(s[at]) && (at + 1 == s.size() || printable_ascii(s[at + 1]))) {
      if (col >= from) put_glyph(row, col, static_cast<Glyph>(s[at]), attr);
      ++at;
      ++col;
      continue;
    }
    const std::size_t end = text::grapheme_end(s, at);
    const std::string_view g = s.substr(at, end - at);
    at = end;
    const int cells = text::grapheme_cells(g);
    // A grapheme of no width has no cell to stand in, so it is passed over and col stays.
    if (cells == 0) continue;
    const Glyph glyph = glyph_of(g);
    if (cells == 1) {
      if (col >= from) put_glyph(row, col, glyph, attr);
    } else if (col >= from && col + 1 <= to) {
      put_glyph(row, col, glyph, attr);
      put_glyph(row, col + 1, WIDE_RIGHT, attr);
    } else {
      // A wide character cut by an edge leaves a blank in the half that is inside: at column 10
      // with to at 10, column 10 is blanked and 11 is left alone.
      for (int c = col; c < col + 2; ++c)
        if (c >= from && c <= to) put_glyph(row, c, ' ', attr);
    }
    col += cells > 1 ? 2 : 1;
  }
}

void Screen::fill(const Rect& area, uint8_t ch, Attr attr) {
  Rect a = clip(area);
  for (int r = a.row; r < a.row + a.rows; ++r)
    for (int c = a.col; c < a.col + a.cols; ++c) put_char(r, c, ch, attr);
}

void Screen::recolour(const Rect& area, Attr attr) {
  Rect a = clip(area);
  for (int r = a.row; r < a.row + a.rows; ++r)
    for (int c = a.col; c < a.col + a.cols; ++c) put_glyph(r, c, cells_[index(r, c)].ch, attr);
}

void Screen::scroll(const Rect& area, int lines, Attr attr) {
  Rect a = clip(area);
  if (a.rows == 0 || a.cols == 0 || lines == 0) return;
  // Nothing of the area would remain, so it is simply blanked.
  if (std::abs(lines) >= a.rows) {
    fill(a, ' ', attr);
    return;
  }
  if (lines > 0) {
    // Rows move up from the top down, so each is read before it is overwritten. Scrolling rows 1
    // to 5 by 2, row 1 takes 3, 2 takes 4 and 3 takes 5; then 4 and 5 are blanked.
    for (int r = a.row; r <= a.bottom() - lines; ++r)
      for (int c = a.col; c <= a.right(); ++c) {
        const Cell from = cells_[index(r + lines, c)];
        put_glyph(r, c, from.ch, from.attr);
      }
    fill(Rect{a.bottom() - lines + 1, a.col, lines, a.cols}, ' ', attr);
  } else {
    int n = -lines;
    // Moving down, the order is reversed for the same reason: with lines at -2 over rows 1 to 5,
    // row 5 takes 3, 4 takes 2 and 3 takes 1, then 1 and 2 are blanked.
    for (int r = a.bottom(); r >= a.row + n; --r)
      for (int c = a.col; c <= a.right(); ++c) {
        const Cell from = cells_[index(r - n, c)];
        put_glyph(r, c, from.ch, from.attr);
      }
    fill(Rect{a.row, a.col, n, a.cols}, ' ', attr);
  }
}

std::vector<Cell> Screen::save(const Rect& area) const {
  Rect a = clip(area);
  std::vector<Cell> out;
  out.reserve(static_cast<std::size_t>(a.rows * a.cols));
  for (int r = a.row; r < a.row + a.rows; ++r)
    for (int c = a.col; c < a.col + a.cols; ++c) out.push_back(cells_[index(r, c)]);
  return out;
}

// The area must be the one given to save: the cells carry no position and match only because both
// clip and walk it alike. A list that is too short leaves the rest of the area unchanged.
void Screen::restore(const Rect& area, const std::vector<Cell>& cells) {
  Rect a = clip(area);
  std::size_t i = 0;
  for (int r = a.row; r < a.row + a.rows; ++r)
    for (int c = a.col; c < a.col + a.cols && i < cells.size(); ++c, ++i)
      put_glyph(r, c, cells[i].ch, cells[i].attr);
}

void Screen::place_cursor(int row, int col) {
  if (cursor_row_ != row || cursor_col_ != col || !cursor_visible_) ++version_;
  cursor_row_ = row;
  cursor_col_ = col;
  // A position off the screen is remembered, but the cursor is hidden.
  cursor_visible_ = on_screen(row, col);
}

void Screen::hide_cursor() {
  if (cursor_visible_) ++version_;
  cursor_visible_ = false;
}

void Screen::set_cursor_shape(CursorShape shape) {
  if (cursor_shape_ != shape) ++version_;
  cursor_shape_ = shape;
}

void Screen::set_focus_row(int row) {
  // A row outside the screen is stored as 0.
  if (row < 0 || row > SCREEN_ROWS) row = 0;
  if (focus_row_ != row) ++version_;
  focus_row_ = row;
}

void Screen::set_palette(const Palette& p) {
  if (palette_ != p) ++version_;
  palette_ = p;
}

void Screen::set_palette_entry(int index_, Rgb rgb) {
  if (index_ < 0 || index_ > 15) return;
  // Limited before the comparison, so asking for 70 where 63 already stands is no change.
  rgb.r = std::min<uint8_t>(rgb.r, 63);
  rgb.g = std::min<uint8_t>(rgb.g, 63);
  rgb.b = std::min<uint8_t>(rgb.b, 63);
  if (palette_[index_] != rgb) ++version_;
  palette_[index_] = rgb;
}

// length counts columns, not characters: a wide character adds its text once, since its right half
// adds nothing.
std::string Screen::text(int row, int col, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) out += glyph_text(shown(row, col + i).ch);
  return out;
}

void Screen::clear(Attr attr) { fill(Rect{1, 1, SCREEN_ROWS, SCREEN_COLS}, ' ', attr); }

Screen& screen() {
  static Screen s;
  return s;
}

KeepCursor::KeepCursor()
    : row_(screen().cursor_row()),
      col_(screen().cursor_col()),
      visible_(screen().cursor_visible()),
      shape_(screen().cursor_shape()) {}

// Put back through the setters, so a visible cursor that is already in its old place and shape
// does not raise the version.
KeepCursor::~KeepCursor() {
  if (visible_)
    screen().place_cursor(row_, col_);
  else
    screen().hide_cursor();
  screen().set_cursor_shape(shape_);
}

}  // namespace inv::rt
