/*
 * Turns a Screen into escape sequences, gathered in one string that refresh hands to the writer at
 * its end. refresh first rebuilds the colour sequences when the palette is stale, then takes one
 * of two ways: paint compares cell by cell with frame_, show_small compares its whole image with
 * small_shown_. Both rely on the remembered pen, cursor and frame matching the terminal, so a
 * method that sends other bytes must reset what they disturb, as overlay and drop_overlay do. A
 * new size or character set writes nothing at once: the state is marked stale and the next refresh
 * repaints.
 */
#include "platform/runtime/terminal/terminal_display.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/screen/window.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

// ▼ and ▲: the arrow that marks the row out of view.
constexpr Glyph ROW_BELOW = U'\u25BC', ROW_ABOVE = U'\u25B2';

// Graphemes every terminal counts as the screen does: one code point of
// the alphabets before U+0300 (but the soft hyphen), and the PC's box and
// graphic characters.
bool settled(Glyph g) {
  if (g == WIDE_RIGHT || (g & GRAPHEME) != 0) return false;
  return (g >= 0x20 && g < 0x300 && g != 0xAD) || cp437_from_unicode(g).has_value();
}

// The default way to set a palette colour, two hex digits for each part: colour 1 with parts ab,
// 00, 00 gives ESC ]4;1;rgb:ab/00/00 ESC \.
std::string osc4(int index, Rgb c) {
  static const char* hex = "0123456789abcdef";
  std::string s = "\x1b]4;" + std::to_string(index) + ";rgb:";
  const uint8_t parts[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    uint8_t b = scale_to_8bit(parts[i]);
    if (i) s += '/';
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s + "\x1b\\";
}

std::string direct(int base, Rgb c) {
  return ";" + std::to_string(base) + ";2;" + std::to_string(scale_to_8bit(c.r)) + ";" +
         std::to_string(scale_to_8bit(c.g)) + ";" + std::to_string(scale_to_8bit(c.b));
}

// An ANSI colour 0-15 as foreground; eight-colour terminals show the bright
// ones in bold.
std::string ansi_foreground(int a, bool sixteen) {
  if (a < 8) return ";" + std::to_string(30 + a);
  if (sixteen) return ";" + std::to_string(90 + a - 8);
  return ";1;" + std::to_string(30 + a - 8);
}

std::string ansi_background(int a) { return ";" + std::to_string(a < 8 ? 40 + a : 100 + a - 8); }

// The notice, broken at blanks into lines of the terminal's width.
std::vector<std::string> notice_lines(int rows, int cols) {
  std::string text = "inv needs a terminal of at least " + std::to_string(SCREEN_COLS) + " x " +
                     std::to_string(SCREEN_ROWS - 1) + "; this one is " + std::to_string(cols) + " x " +
                     std::to_string(rows) + ". Please enlarge it, or press Ctrl+C and then Esc to end the program.";
  const size_t width = cols > 0 ? static_cast<size_t>(cols) : text.size();
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size() && static_cast<int>(lines.size()) < std::max(rows, 1)) {
    size_t n = std::min(width, text.size() - at);
    if (at + n < text.size()) {
      // The search begins one place past the width, since a blank there means that the words
      // before it fill the line exactly; a word longer than the line is cut at the width.
      size_t blank = text.rfind(' ', at + n);
      if (blank != std::string::npos && blank > at) n = blank - at;
    }
    lines.push_back(text.substr(at, n));
    at += n;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return lines;
}

}  // namespace

TerminalDisplay::TerminalDisplay(Writer writer, ColourMode mode, TerminalControls controls)
    : writer_(std::move(writer)), mode_(mode), controls_(std::move(controls)) {
  if (!controls_.set_colour) controls_.set_colour = osc4;
}

void TerminalDisplay::set_charset(const TerminalCharset& charset) {
  charset_ = charset;
  encoded_.clear();
  invalidate();
}

// The reference points into the cache, so use it before the next call: a call with a new glyph may
// empty the cache.
const std::string& TerminalDisplay::encoded(Glyph g) {
  auto it = encoded_.find(g);
  if (it != encoded_.end()) return it->second;
  // A grapheme that begins with a mark stands on a blank of its own.
  const std::string text = glyph_text(g);
  const bool on_blank = !text.empty() && text::code_point_cells(text::decode(text, 0).code_point) == 0;
  std::string bytes = charset_.encode(on_blank ? " " + text : text, glyph_cells(g));
  // The cache holds what one screen has shown; it starts again rather than grow without end.
  if (encoded_.size() > 4096) encoded_.clear();
  return encoded_.emplace(g, std::move(bytes)).first->second;
}

void TerminalDisplay::set_size(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // A turned view is kept through a resize that stays in view mode. Elsewhere a leftover 1 would
  // put mouse reports one row off until the next paint.
  if (!view_mode()) view_ = chosen_view_ = 0;
  invalidate();
}

// The values set here are ones that no known state equals (-1, 0, an empty string), so the next
// refresh finds a difference everywhere and sends palette, contents and cursor anew.
void TerminalDisplay::invalidate() {
  frame_valid_ = false;
  palette_valid_ = false;
  small_shown_.clear();
  pen_ = -1;
  cursor_row_ = cursor_col_ = 0;
  cursor_visible_ = cursor_shape_ = -1;
}

void TerminalDisplay::beep() { writer_(controls_.bell); }

std::string TerminalDisplay::ask(std::string_view query, const std::function<bool(std::string_view)>& complete,
                                 int timeout_ms) {
  return asker_ ? asker_(query, complete, timeout_ms) : std::string();
}

// frame_ stays valid here, so paint goes on writing only what changes and leaves the other cells
// under the overlay alone until drop_overlay. Nothing is written while the terminal is too small.
bool TerminalDisplay::overlay(std::string_view bytes) {
  if (too_small()) return false;
  writer_(bytes);
  pen_ = -1;
  cursor_row_ = cursor_col_ = 0;
  return true;
}

void TerminalDisplay::drop_overlay(std::string_view remove) {
  if (!remove.empty()) writer_(remove);
  invalidate();
}

void TerminalDisplay::refresh(const Screen& s) {
  std::string out;
  // A new palette leaves the cells' attributes as they are, so a comparison with frame_ would find
  // nothing to write; dropping the frame and the notice has them drawn in the new colours.
  if (!palette_valid_ || s.palette() != palette_) {
    set_palette(s.palette(), out);
    frame_valid_ = false;
    small_shown_.clear();
  }
  if (too_small()) {
    show_small(s, out);
  } else {
    if (!small_shown_.empty()) {
      small_shown_.clear();
      box_shown_ = false;
      frame_valid_ = false;
    }
    paint(s, out);
  }
  if (!out.empty()) writer_(out);
}

bool TerminalDisplay::map_mouse(MouseEvent& m) {
  if (too_small()) return false;
  if (view_mode() && m.col == SCREEN_COLS && m.row == (view_ == 0 ? SCREEN_ROWS - 1 : 1) && m.wheel == 0) {
    if (m.press) {
      // Both are set because follow_focus starts from chosen_view_ at the next paint; it may still
      // turn back if the focus or the cursor needs the other row.
      chosen_view_ = view_ = 1 - view_;
      frame_valid_ = false;
    }
    return false;
  }
  m.row += view_;
  return true;
}

void TerminalDisplay::show_small(const Screen& s, std::string& out) {
  std::vector<std::string> lines = notice_lines(rows_, cols_);
  std::string image = "\x1b[0m\x1b[H\x1b[2J" + controls_.hide_cursor;
  for (size_t i = 0; i < lines.size(); ++i) image += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
  // The window on top, if it fits under the notice and a blank line.
  const Window* top = top_window();
  const int free_rows = rows_ - static_cast<int>(lines.size()) - 1;
  // This also decides about typed keys: holds_keys keeps them back as long as no box is shown.
  box_shown_ = top && top->rows() <= free_rows && top->cols() <= cols_;
  if (box_shown_) {
    const Rect& a = top->area();
    int first = static_cast<int>(lines.size()) + 2 + (free_rows - a.rows) / 2;
    int left = 1 + (cols_ - a.cols) / 2;
    for (int r = 0; r < a.rows; ++r) {
      image += "\x1b[" + std::to_string(first + r) + ";" + std::to_string(left) + "H";
      int pen = -1;
      for (int c = 0; c < a.cols; ++c) {
        const Cell cell = s.shown(a.row + r, a.col + c);
        if (cell.ch == WIDE_RIGHT) {
          if (c == 0) image += ' ';  // the glyph it belongs to lies outside the box
          continue;
        }
        if (cell.attr != pen) image += sgr_[cell.attr];
        pen = cell.attr;
        // A right half the box cuts off is a blank.
        image += glyph_cells(cell.ch) == 2 && c + 1 == a.cols ? std::string(" ") : encoded(cell.ch);
        if (!settled(cell.ch))
          image += "\x1b[" + std::to_string(first + r) + ";" + std::to_string(left + c + glyph_cells(cell.ch)) + "H";
      }
      image += "\x1b[0m";
    }
  }
  if (image == small_shown_) return;
  out += image;
  small_shown_ = std::move(image);
  // The image has cleared the terminal, so frame_ no longer describes it. It also hides the
  // cursor, hence the known state 0 below and not -1.
  frame_valid_ = false;
  pen_ = -1;
  cursor_row_ = cursor_col_ = 0;
  cursor_visible_ = 0;
}

void TerminalDisplay::set_palette(const Palette& p, std::string& out) {
  palette_ = p;
  palette_valid_ = true;
  bool sixteen = controls_.colours >= 16;
  for (int i = 0; i < 16 && mode_ == ColourMode::Palette; ++i) out += controls_.set_colour(i, p[i]);
  for (int a = 0; a < 256; ++a) {
    Attr attr = static_cast<Attr>(a);
    Rgb fg = p[attr_fg(attr)], bg = p[attr_bg(attr)];
    // The leading 0 is a full reset, so that bold, blink or reverse from the cell before cannot
    // carry over. In Palette mode with sixteen colours, foreground 14 on background 1 without
    // blink gives ESC [0;96;41m.
    std::string s = "\x1b[0";
    if (attr_blink(attr)) s += ";5";
    switch (mode_) {
      case ColourMode::Palette:
        s += ansi_foreground(attr_fg(attr), sixteen) + ";" + std::to_string(40 + attr_bg(attr));
        break;
      case ColourMode::Direct:
        s += direct(38, fg) + direct(48, bg);
        break;
      case ColourMode::Indexed256:
        s += ";38;5;" + std::to_string(nearest_256(fg)) + ";48;5;" + std::to_string(nearest_256(bg));
        break;
      case ColourMode::Ansi16:
        s += ansi_foreground(nearest_ansi(fg), true) + ansi_background(nearest_ansi(bg));
        break;
      case ColourMode::Ansi8:
        s += ansi_foreground(nearest_ansi(fg), false) + ansi_background(nearest_ansi(bg, 8));
        break;
      case ColourMode::Mono:
        // Without colours, reverse video marks a background brighter than its text; otherwise a
        // foreground of 8 or more becomes bold.
        if (brightness(bg) > brightness(fg)) {
          s += ";7";
        } else if (attr_fg(attr) >= 8) {
          s += ";1";
        }
        break;
    }
    sgr_[a] = s + "m";
  }
}

void TerminalDisplay::move_to(int row, int col, std::string& out) {
  if (row == cursor_row_ && col == cursor_col_) return;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  cursor_row_ = row;
  cursor_col_ = col;
}

void TerminalDisplay::follow_focus(const Screen& s) {
  if (!view_mode()) {
    view_ = 0;
    return;
  }
  // The row the focus is on, then the cursor's, must be in view; where
  // both are either way, the view is the one the user chose.
  view_ = chosen_view_;
  // Rows 2 to 24 are in both views and change nothing. The lambda sets view_ and not chosen_view_,
  // so the user's choice comes back once neither the focus nor the cursor needs the other row.
  auto keep_in_view = [this](int row) {
    if (row >= SCREEN_ROWS) view_ = 1;
    if (row == 1) view_ = 0;
  };
  if (s.focus_row() > 0) keep_in_view(s.focus_row());
  // Looked at last, the cursor wins: with the focus on row 1 and the cursor on row 25 the view is
  // 1.
  if (s.cursor_visible()) keep_in_view(s.cursor_row());
}

Cell TerminalDisplay::shown_cell(const Screen& s, int terminal_row, int col) const {
  Cell cell = s.shown(terminal_row + view_, col);
  if (view_mode() && terminal_row == (view_ == 0 ? SCREEN_ROWS - 1 : 1)) {
    // The arrow takes the cell's own colours changed over; & 7 brings a bright foreground such as
    // 14 down to 6 for use as the background.
    if (col == SCREEN_COLS) return Cell{view_ == 0 ? ROW_BELOW : ROW_ABOVE, make_attr(attr_bg(cell.attr), attr_fg(cell.attr) & 7)};
    if (col == SCREEN_COLS - 1 && glyph_cells(cell.ch) == 2) cell.ch = ' ';  // the arrow takes its right half
  }
  return cell;
}

void TerminalDisplay::paint(const Screen& s, std::string& out) {
  follow_focus(s);
  // frame_ is indexed by terminal row, so after a turn its entries belong to other screen rows.
  if (view_ != painted_view_) frame_valid_ = false;
  bool full = !frame_valid_;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_ = -1;
    cursor_row_ = cursor_col_ = 1;
    painted_view_ = view_;
  }
  for (int row = 1; row <= shown_rows(); ++row) {
    bool rest = full;  // every cell from here to the end of the row is written
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      const Cell cell = shown_cell(s, row, col);
      Cell& shown = frame_[(row - 1) * SCREEN_COLS + (col - 1)];
      const bool pair = glyph_cells(cell.ch) == 2;  // the next cell is its right half
      const Cell* right = pair ? &frame_[(row - 1) * SCREEN_COLS + col] : nullptr;
      // A right half is not written on its own, so a change in it alone has to count as a change
      // of the glyph to its left.
      const bool changed = !(cell == shown) || (pair && !(shown_cell(s, row, col + 1) == *right));
      if (cell.ch == WIDE_RIGHT || (!rest && !changed)) {
        shown = cell;
        continue;
      }
      if (cursor_visible_ != 0) {
        out += controls_.hide_cursor;  // no cursor flickering across the changes
        cursor_visible_ = 0;
      }
      move_to(row, col, out);
      if (pen_ != cell.attr) {
        out += sgr_[cell.attr];
        pen_ = cell.attr;
      }
      out += encoded(cell.ch);
      shown = cell;
      // A wide glyph in column 79 gives 81, as does a single one in column 80.
      const int next = col + (pair ? 2 : 1);
      // Past the last column the cursor waits at the margin: its place is not known.
      cursor_col_ = next <= SCREEN_COLS ? next : 0;
      if (!settled(cell.ch)) {
        cursor_col_ = 0;
        rest = true;
      }
    }
  }
  frame_valid_ = true;
  place_cursor(s, out);
}

void TerminalDisplay::place_cursor(const Screen& s, std::string& out) {
  int row = s.cursor_row() - view_;
  if (!s.cursor_visible() || row < 1 || row > shown_rows()) {
    if (cursor_visible_ != 0) out += controls_.hide_cursor;
    cursor_visible_ = 0;
    return;
  }
  int shape = static_cast<int>(s.cursor_shape());
  if (shape != cursor_shape_) {
    out += s.cursor_shape() == CursorShape::Block ? controls_.block_cursor : controls_.line_cursor;
    cursor_shape_ = shape;
  }
  move_to(row, s.cursor_col(), out);
  if (cursor_visible_ != 1) out += controls_.show_cursor;
  cursor_visible_ = 1;
}

}  // namespace inv::rt
