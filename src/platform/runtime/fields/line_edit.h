#pragma once
// Editing of one line of fixed width: the text always holds exactly its
// width in characters (blanks on the right); the cursor runs from 0 to the
// width, where it stands only once the last column was typed.
#include <optional>
#include <string>

#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {

struct LineEdit {
  std::string text;
  int cursor = 0;
};

// Applies a cursor or deleting key; false for any other key (the caller
// refuses it).
bool edit_line(LineEdit& e, int key);
// Types c at the cursor; false (and nothing changed) when there is no room.
bool type_char(LineEdit& e, char c, bool insert);

// Typing a character that has no key of its own: Ctrl+V, then either a key,
// which types its control code (control_code()), or three digits, which type
// the character of that code (000 to 255).
constexpr int CONTROL_CODE_KEY = keys::ctrl('V');
// The character a key after Ctrl+V types: Ctrl+A to Ctrl+Z 1 to 26, Esc
// (Ctrl+[) 27, Backspace (Ctrl+H) 8, Tab (Ctrl+I) 9, Enter (Ctrl+M) 13, a
// printable key its own character; none for any other key.
std::optional<char> control_code(int key);

// Columns of the text without its trailing blanks.
int used_length(const std::string& text);
// Start of the word before or after a column.
int word_left(const std::string& text, int col);
int word_right(const std::string& text, int col);

}  // namespace inv::rt
