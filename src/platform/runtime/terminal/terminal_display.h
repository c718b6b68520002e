#pragma once
// The screen buffer on a terminal. Keeps the frame it last drew and writes only
// the cells that changed, in one write per refresh: cursor addressing, colours
// through the current palette, code page 437 as UTF-8 glyphs, the cursor and
// its shape. A terminal smaller than the screen shows a notice instead.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/screen/display.h"
#include "platform/runtime/terminal/colour_mapping.h"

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

  // The terminal's size; the next refresh paints everything.
  void set_size(int rows, int cols);
  // The terminal's contents are unknown (after a child program, a redraw request).
  void invalidate();
  ColourMode mode() const { return mode_; }
  // The terminal cannot show the whole screen (it shows the notice instead).
  bool too_small() const { return rows_ < SCREEN_ROWS || cols_ < SCREEN_COLS; }

 private:
  void paint(const Screen& s, std::string& out);
  void show_notice(std::string& out);
  void set_palette(const Palette& p, std::string& out);
  void move_to(int row, int col, std::string& out);
  void place_cursor(const Screen& s, std::string& out);

  Writer writer_;
  ColourMode mode_;
  TerminalControls controls_;
  int rows_ = 25, cols_ = 80;
  bool frame_valid_ = false;  // the terminal shows frame_
  bool notice_shown_ = false;
  std::array<Cell, SCREEN_ROWS * SCREEN_COLS> frame_{};
  Palette palette_{};
  bool palette_valid_ = false;
  std::array<std::string, 256> sgr_;  // attribute byte to its colour sequence
  // The terminal's state as our last write left it.
  int pen_ = -1;  // attribute in effect, -1 unknown
  int cursor_row_ = 0, cursor_col_ = 0;  // 0: unknown
  int cursor_visible_ = -1, cursor_shape_ = -1;
};

}  // namespace inv::rt
