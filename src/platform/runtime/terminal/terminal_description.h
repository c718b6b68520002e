#pragma once
// What the terminal's description (terminfo) says about the terminal in use:
// its control strings, its colours, its key sequences.
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/terminal/colour_mapping.h"
#include "platform/runtime/terminal/terminal_display.h"

namespace inv::rt {

struct TerminalDescription {
  ColourMode mode = ColourMode::Indexed256;
  TerminalControls controls;
  std::string enter_screen = "\x1b[?1049h", leave_screen = "\x1b[?1049l";
  std::string wrap_off = "\x1b[?7l", wrap_on = "\x1b[?7h";
  std::string keypad_on = "\x1b=", keypad_off = "\x1b>";
  std::string normal_cursor = "\x1b[?25h";
  std::string reset_cursor_shape = "\x1b[0 q";
  std::string restore_colours = "\x1b]104\x07";
  std::vector<std::pair<std::string, int>> key_sequences;
  bool ctrl_h_is_backspace = false;
};

// Reads the description of TERM for the terminal on fd; false with a message
// when there is none.
bool read_terminal_description(int fd, TerminalDescription* out, std::string* error);

}  // namespace inv::rt
