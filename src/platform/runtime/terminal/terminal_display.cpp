#include "platform/runtime/terminal/terminal_display.h"

#include <algorithm>

#include "platform/runtime/values/cp437.h"

namespace inv::rt {

namespace {

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xc0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3f));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xe0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (u & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (u & 0x3f));
  }
}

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

}  // namespace

TerminalDisplay::TerminalDisplay(Writer writer, ColourMode mode, TerminalControls controls)
    : writer_(std::move(writer)), mode_(mode), controls_(std::move(controls)) {
  if (!controls_.set_colour) controls_.set_colour = osc4;
}

void TerminalDisplay::set_size(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  invalidate();
}

void TerminalDisplay::invalidate() {
  frame_valid_ = false;
  palette_valid_ = false;
  notice_shown_ = false;
  pen_ = -1;
  cursor_row_ = cursor_col_ = 0;
  cursor_visible_ = cursor_shape_ = -1;
}

void TerminalDisplay::beep() { writer_(controls_.bell); }

void TerminalDisplay::refresh(const Screen& s) {
  std::string out;
  if (too_small()) {
    if (!notice_shown_) show_notice(out);
  } else {
    if (notice_shown_) invalidate();
    paint(s, out);
  }
  if (!out.empty()) writer_(out);
}

void TerminalDisplay::show_notice(std::string& out) {
  std::string text = "inv needs a terminal of at least 80 x 25; this one is " + std::to_string(cols_) + " x " +
                     std::to_string(rows_) + ". Please enlarge it.";
  out += "\x1b[0m\x1b[H\x1b[2J" + controls_.hide_cursor;
  // A narrow terminal gets the notice over several lines, broken at blanks.
  const size_t width = cols_ > 0 ? static_cast<size_t>(cols_) : text.size();
  size_t at = 0;
  for (int line = 1; at < text.size() && line <= std::max(rows_, 1); ++line) {
    size_t n = std::min(width, text.size() - at);
    if (at + n < text.size()) {
      size_t blank = text.rfind(' ', at + n);
      if (blank != std::string::npos && blank > at) n = blank - at;
    }
    out += "\x1b[" + std::to_string(line) + ";1H" + text.substr(at, n);
    at += n;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  notice_shown_ = true;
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

void TerminalDisplay::paint(const Screen& s, std::string& out) {
  if (!palette_valid_ || s.palette() != palette_) {
    set_palette(s.palette(), out);
    frame_valid_ = false;
  }
  bool full = !frame_valid_;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_ = -1;
    cursor_row_ = cursor_col_ = 1;
  }
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      const Cell& cell = s.at(row, col);
      Cell& shown = frame_[(row - 1) * SCREEN_COLS + (col - 1)];
      if (!full && cell == shown) continue;
      if (cursor_visible_ != 0) {
        out += controls_.hide_cursor;  // no cursor flickering across the changes
        cursor_visible_ = 0;
      }
      move_to(row, col, out);
      if (pen_ != cell.attr) {
        out += sgr_[cell.attr];
        pen_ = cell.attr;
      }
      append_utf8(out, cp437_glyph(cell.ch));
      shown = cell;
      // Past the last column the cursor waits at the margin: its place is not known.
      cursor_col_ = col < SCREEN_COLS ? col + 1 : 0;
    }
  }
  frame_valid_ = true;
  place_cursor(s, out);
}

void TerminalDisplay::place_cursor(const Screen& s, std::string& out) {
  if (!s.cursor_visible()) {
    if (cursor_visible_ != 0) out += controls_.hide_cursor;
    cursor_visible_ = 0;
    return;
  }
  int shape = static_cast<int>(s.cursor_shape());
  if (shape != cursor_shape_) {
    out += s.cursor_shape() == CursorShape::Block ? controls_.block_cursor : controls_.line_cursor;
    cursor_shape_ = shape;
  }
  move_to(s.cursor_row(), s.cursor_col(), out);
  if (cursor_visible_ != 1) out += controls_.show_cursor;
  cursor_visible_ = 1;
}

}  // namespace inv::rt
