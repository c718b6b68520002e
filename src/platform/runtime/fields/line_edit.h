#pragma once
// Editing of one line of fixed width: the text always holds exactly its
// width in characters (blanks on the right); the cursor runs from 0 to the
// width, where it stands only once the last column was typed.
#include <string>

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

// Columns of the text without its trailing blanks.
int used_length(const std::string& text);
// Start of the word before or after a column.
int word_left(const std::string& text, int col);
int word_right(const std::string& text, int col);

}  // namespace inv::rt
