#pragma once
// What the terminal's key sequences mean: the tables behind the key decoder.
#include <optional>

namespace inv::rt::terminal {

// xterm modifier parameter minus one: a bit mask.
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
  // From the parameter of CSI 1;5A, CSI 15;3~, CSI 13;5u (1 or absent: none).
  static Modifiers from_parameter(int parameter);
};

// Base key of CSI n ~ (vt220 and xterm numbering); empty for unknown numbers.
std::optional<int> tilde_key(int number);
// Base key of CSI x or SS3 x with a letter final (arrows, Home, End, F1-F4,
// Shift+Tab); ss3 adds the application keypad keys.
std::optional<int> final_key(char final_byte, bool ss3);

// The key as typed with the modifiers held: Ctrl+Home, Alt+F5, Shift+Tab.
// Alt+Home and the like give the Ctrl key, for desktops that take the Ctrl
// form. Modifiers the system has no code for leave the key as it is.
int with_modifiers(int key, Modifiers m);

// What a key reported by its Unicode code point means (CSI u and xterm
// modifyOtherKeys forms, and a character typed): a typed character is its
// key (keys::character). Empty: a key the program has no use for. Break
// (Ctrl+C) is reported as the key BREAK_KEY, the job-control stop (Ctrl+Z) as
// SUSPEND_KEY.
constexpr int BREAK_KEY = -1;
constexpr int REFUSED_KEY = -2;
constexpr int SUSPEND_KEY = -3;
std::optional<int> code_point_key(char32_t code_point, Modifiers m);

// The key of a control byte 0-31 or 127 typed on its own; BREAK_KEY for ^C,
// SUSPEND_KEY for ^Z.
// ctrl_h_is_backspace: the terminal's Backspace sends ^H, so ^H cannot be
// Ctrl+Backspace.
std::optional<int> control_byte_key(unsigned char byte, bool ctrl_h_is_backspace);

// The key of Esc followed by a character (Alt+letter, Alt+digit, Alt+=;
// Alt+Enter and Alt+Backspace stand in for the Ctrl forms).
std::optional<int> alt_key(unsigned char byte);

}  // namespace inv::rt::terminal
