#pragma once
// The screen buffer on a terminal. Keeps the frame it last drew and writes only
// the cells that changed, in one write per refresh: cursor addressing, colours
// through the current palette, each cell's grapheme in the terminal's
// character set, the cursor and its shape.
//
// A terminal may count a grapheme's cells otherwise than the screen does
// (text/cells.h lists where): after any grapheme but a plain one (Latin,
// Greek, Cyrillic and the like, the box and graphic characters) the cursor
// is placed anew and the rest of the row written, so that nothing after it
// drifts or is left half covered.
//
// A terminal of one row less than the screen (80 x 24, the most common
// default) shows it through a view of 24 rows: the top rows, unless the
// cursor or the focus row is on the foot row. The row out of view is marked
// by an arrow in the corner of the edge row, and a click on the arrow turns
// the view to it for as long as nothing needs the other. A terminal smaller
// still shows a notice instead, and under it the top window of the screen
// when that window fits (the stop box, a question, the closing window), so
// that it can still be answered.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/keyboard/input.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/terminal/colour_mapping.h"
#include "platform/runtime/terminal/terminal_charset.h"

namespace inv::rt {

// Control strings, from the terminal's description where it has them.
struct TerminalControls {
  std::string hide_cursor = "\x1b[?25l";
  std::string show_cursor = "\x1b[?25h";
  std::string line_cursor = "\x1b[3 q";
  std::string block_cursor = "\x1b[1 q";
  std::string bell = "\a";
  int colours = 256;  // 8 or 16 limit the ANSI modes
  // Palette mode: the string that sets the terminal's colour i.
  std::function<std::string(int, Rgb)> set_colour;
};

class TerminalDisplay : public Display {
 public:
  using Writer = std::function<void(std::string_view)>;
  TerminalDisplay(Writer writer, ColourMode mode, TerminalControls controls = {});

  void refresh(const Screen& s) override;
  void beep() override;

  // How a query is written to the terminal and its answer read (the
  // terminal's descriptors are not the display's).
  using Asker = std::function<std::string(std::string_view query, const std::function<bool(std::string_view)>& complete,
                                          int timeout_ms)>;
  void set_asker(Asker asker) { asker_ = std::move(asker); }
  std::string ask(std::string_view query, const std::function<bool(std::string_view)>& complete,
                  int timeout_ms) override;
  // An overlay's bytes go out as they are; the pen and the cursor are then unknown.
  bool overlay(std::string_view bytes) override;
  void drop_overlay(std::string_view remove) override;
  void set_cell_pixels(CellPixels p) { cell_pixels_ = p; }
  CellPixels cell_pixels() const override { return cell_pixels_; }

  // The terminal's size; the next refresh paints everything.
  void set_size(int rows, int cols);
  // The terminal's contents are unknown (after a child program, a redraw
  // request, a write that did not get through).
  void invalidate();
  // The terminal's character set (UTF-8 unless set).
  void set_charset(const TerminalCharset& charset);
  ColourMode mode() const { return mode_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // The terminal cannot show the screen, not even through the view of 24
  // rows: it shows the notice.
  bool too_small() const { return rows_ < SCREEN_ROWS - 1 || cols_ < SCREEN_COLS; }
  // Typed keys are held back: the notice shows no window that they would answer.
  bool holds_keys() const { return too_small() && !box_shown_; }
  // The screen row on the terminal's first row: 1, or 2 while the view of
  // 24 rows shows the foot of the screen.
  int view_top() const override { return 1 + view_; }
  // A mouse report from terminal to screen coordinates. False when it is for
  // the display itself (a click on the arrow of the view, which turns it) or
  // when the screen cannot be seen; the report is then no key.
  bool map_mouse(MouseEvent& m);

 private:
  bool view_mode() const { return rows_ == SCREEN_ROWS - 1 && cols_ >= SCREEN_COLS; }
  int shown_rows() const { return view_mode() ? SCREEN_ROWS - 1 : SCREEN_ROWS; }
  void follow_focus(const Screen& s);
  Cell shown_cell(const Screen& s, int terminal_row, int col) const;
  void paint(const Screen& s, std::string& out);
  void show_small(const Screen& s, std::string& out);
  void set_palette(const Palette& p, std::string& out);
  void move_to(int row, int col, std::string& out);
  void place_cursor(const Screen& s, std::string& out);
  // What is written for a glyph.
  const std::string& encoded(Glyph g);

  Writer writer_;
  Asker asker_;
  CellPixels cell_pixels_;
  ColourMode mode_;
  TerminalControls controls_;
  TerminalCharset charset_;
  std::unordered_map<Glyph, std::string> encoded_;
  int rows_ = 25, cols_ = 80;
  int view_ = 0;               // screen rows above the terminal's first row: 0 or 1
  int chosen_view_ = 0;        // the view the user turned to, where nothing needs the other
  int painted_view_ = 0;       // the view frame_ was painted in
  bool frame_valid_ = false;   // the terminal shows frame_
  std::string small_shown_;    // what the notice state last wrote, empty when not shown
  bool box_shown_ = false;     // the notice shows a window under it
  std::array<Cell, SCREEN_ROWS * SCREEN_COLS> frame_{};  // by terminal row and column
  Palette palette_{};
  bool palette_valid_ = false;
  std::array<std::string, 256> sgr_;  // attribute byte to its colour sequence
  // The terminal's state as our last write left it.
  int pen_ = -1;  // attribute in effect, -1 unknown
  int cursor_row_ = 0, cursor_col_ = 0;  // 0: unknown
  int cursor_visible_ = -1, cursor_shape_ = -1;
};

}  // namespace inv::rt
