#pragma once
// Where keys come from: the terminal for users, a script for tests.
#include <cstdint>
#include <optional>
#include <string>

namespace inv::rt {

struct MouseEvent {
  int row = 0, col = 0;  // screen coordinates, 1-based
  int button = 1;        // 1 left, 2 right, 3 middle
  bool press = true;     // false: release
  bool shift = false;
  int wheel = 0;         // a wheel notch: -1 up, 1 down (no press or release)
};

struct InputEvent {
  enum class Kind : uint8_t {
    Key,        // key: a key code
    Mouse,      // mouse
    Break,      // Ctrl+C: Ctrl-Break
    Terminate,  // the terminal went away or the program was told to end
    Refused,    // a character the program cannot show: beep
    Redraw,     // the terminal changed size or must be painted again
    Suspend,    // Ctrl+Z: stop the program for the shell's job control
    Paste,      // text: pasted in the terminal (well-formed UTF-8)
  };
  Kind kind = Kind::Key;
  int key = 0;
  MouseEvent mouse{};
  std::string text;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next event, waiting at most timeout_ms (0: only what is already there).
  virtual std::optional<InputEvent> poll(int timeout_ms) = 0;
};

}  // namespace inv::rt
