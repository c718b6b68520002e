#pragma once
// Editing of one line of fixed width: the text always fills exactly its
// width in cells (blanks on the right); the cursor is a place in it
// (cell_line.h) from the start to the end, where it stands only once the
// last cell was typed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {

struct LineEdit {
  std::string text;
  std::size_t cursor = 0;
};

// Applies a cursor or deleting key; false for any other key (the caller
// refuses it).
bool edit_line(LineEdit& e, int key);
// Types text (a character, a paste) at the cursor; false (and nothing
// changed) when there is no room.
bool type_text(LineEdit& e, std::string_view text, bool insert);
// The text of a typed key, empty for a key that types none.
std::string key_text(int key);

// Typing a character that has no key of its own: Ctrl+V, then either a key,
// which types its control code (control_code()), or three digits, which type
// the character of that code (000 to 255). A code is typed as its PC glyph
// (cp437_code_glyph), as the PC showed it.
constexpr int CONTROL_CODE_KEY = keys::ctrl('V');
// The code a key after Ctrl+V types: Ctrl+A to Ctrl+Z 1 to 26, Esc
// (Ctrl+[) 27, Backspace (Ctrl+H) 8, Tab (Ctrl+I) 9, Enter (Ctrl+M) 13, a
// character its code page 437 code; none for any other key.
std::optional<uint8_t> control_code(int key);

}  // namespace inv::rt
