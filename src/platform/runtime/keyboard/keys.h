#pragma once
// Key codes as the keyboard reports them: a typed character is its Unicode
// code point, ASCII as itself (32..126) and any other as CHARACTER plus the
// code point, above every other key; the others are fixed numbers.
namespace inv::keys {

constexpr int ESC = 256, ENTER = 257, BACKSPACE = 258, TAB = 259, GREY_STAR = 260, HOME = 261, UP = 262,
              PGUP = 263, GREY_MINUS = 264, LEFT = 265, RIGHT = 266, GREY_PLUS = 267, END = 268, DOWN = 269,
              PGDN = 270, INS = 271, DEL = 272, SHIFT_TAB = 276, CTRL_ESC = 279, CTRL_ENTER = 280,
              CTRL_BACKSPACE = 281, CTRL_PRTSC = 282, CTRL_HOME = 283, CTRL_PGUP = 284, CTRL_LEFT = 285,
              CTRL_RIGHT = 286, CTRL_END = 287, CTRL_PGDN = 288;

constexpr int upper_letter(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
constexpr int ctrl(char letter) { return 577 + upper_letter(letter) - 'A'; }  // Ctrl+A 577 .. Ctrl+Z 602
constexpr int alt(char letter) { return 1089 + upper_letter(letter) - 'A'; }  // Alt+A 1089 .. Alt+Z 1114
constexpr int f(int n) { return 2048 + n; }                                  // F1 2049 .. F12 2060
constexpr int ctrl_f(int n) { return 2560 + n; }
constexpr int alt_f(int n) { return 3072 + n; }
constexpr int shift_f(int n) { return 3584 + n; }

// Alt+0 .. Alt+9: the forms' jump keys.
constexpr int alt_digit(int d) { return 1072 + d; }
constexpr int ALT_EQUALS = 1085;

constexpr bool is_ctrl_letter(int k) { return k >= 577 && k <= 602; }
constexpr bool is_alt_letter(int k) { return k >= 1089 && k <= 1114; }
constexpr char letter_of(int k) {
  return is_ctrl_letter(k) ? static_cast<char>('A' + k - 577)
         : is_alt_letter(k) ? static_cast<char>('A' + k - 1089)
                            : '\0';
}
constexpr int CHARACTER = 0x200000;
constexpr int character(char32_t u) { return u < 0x80 ? static_cast<int>(u) : CHARACTER + static_cast<int>(u); }
// The character of a typed key.
constexpr char32_t char_of(int k) { return static_cast<char32_t>(k >= CHARACTER ? k - CHARACTER : k); }
// A key that types text: printable ASCII, or a character that is no control
// (C1, the line and paragraph separators) and no surrogate.
constexpr bool is_printable(int k) {
  if (k >= 32 && k <= 126) return true;
  if (k < CHARACTER + 0xA0 || k > CHARACTER + 0x10FFFF) return false;
  const int u = k - CHARACTER;
  return !(u >= 0xD800 && u <= 0xDFFF) && u != 0x2028 && u != 0x2029;
}

// Text pasted in the terminal arrives as this one key; the keyboard holds
// the text (Keyboard::pasted()).
constexpr int PASTE = 4009;

// Mouse presses and releases arrive as keys too (where the mouse is, which
// button, and the Shift state are in the keyboard's mouse state).
constexpr int MOUSE_LEFT = 4001, MOUSE_RIGHT = 4002, MOUSE_MIDDLE = 4003;
constexpr int MOUSE_LEFT_UP = 4004, MOUSE_RIGHT_UP = 4005, MOUSE_MIDDLE_UP = 4006;
constexpr bool is_mouse_press(int k) { return k >= MOUSE_LEFT && k <= MOUSE_MIDDLE; }
constexpr bool is_mouse(int k) { return k >= MOUSE_LEFT && k <= MOUSE_MIDDLE_UP; }
// The wheel turned one notch over the mouse position: lists and text windows
// scroll by three rows.
constexpr int WHEEL_UP = 4007, WHEEL_DOWN = 4008;
constexpr bool is_wheel(int k) { return k == WHEEL_UP || k == WHEEL_DOWN; }
constexpr int WHEEL_ROWS = 3;

// The last key after the kit handled a key itself.
constexpr int HANDLED = 9999;

}  // namespace inv::keys
