/*
 * Edits a blank-padded line in place, so that its length stays the same through each insertion and
 * deletion. type_char() enters characters and edit_line() handles cursor and deleting keys, both
 * on the same LineEdit; trailing blanks count as free room, which used_length() leaves out.
 */
#include "platform/runtime/fields/line_edit.h"

#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {

int used_length(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// Skips blanks first, then the word: from column 3 of "AB CD" it goes to 2, then to 0.
int word_left(const std::string& text, int col) {
  while (col > 0 && text[static_cast<std::size_t>(col - 1)] == ' ') --col;
  while (col > 0 && text[static_cast<std::size_t>(col - 1)] != ' ') --col;
  return col;
}

int word_right(const std::string& text, int col) {
  const int end = used_length(text);
  const int size = static_cast<int>(text.size());
  while (col < size && text[static_cast<std::size_t>(col)] != ' ') ++col;
  while (col < size && text[static_cast<std::size_t>(col)] == ' ') ++col;
  // The skip over blanks can run into the padding, so the result stops at the end of the text: "AB
  // CD   " from column 3 gives 5, not 8.
  return col > end ? end : col;
}

std::optional<char> control_code(int key) {
  if (keys::is_ctrl_letter(key)) return static_cast<char>(keys::letter_of(key) - 'A' + 1);
  switch (key) {
    case keys::ESC: return '\x1b';
    case keys::BACKSPACE:
    case keys::CTRL_BACKSPACE: return '\b';  // Ctrl+H arrives as one or the other
    case keys::TAB: return '\t';
    case keys::ENTER: return '\r';
    default: break;
  }
  if (keys::is_printable(key)) return static_cast<char>(key);
  return std::nullopt;
}

namespace {

// The blank added at the end makes up for the character removed. col must be below the length; at
// the length itself nothing would be erased and the text would grow.
void delete_at(std::string& text, int col) {
  text.erase(static_cast<std::size_t>(col), 1);
  text.push_back(' ');
}

}  // namespace

bool type_char(LineEdit& e, char c, bool insert) {
  const int width = static_cast<int>(e.text.size());
  if (e.cursor >= width) return false;
  const auto at = static_cast<std::size_t>(e.cursor);
  if (insert) {
    // Inserting pushes the last character out, so it must be a blank. With the cursor at 1, typing
    // X into "AB  " gives "AXB "; overwriting gives "AX  ".
    if (e.text.back() != ' ') return false;
    e.text.pop_back();
    e.text.insert(at, 1, c);
  } else {
    e.text[at] = c;
  }
  ++e.cursor;
  return true;
}

bool edit_line(LineEdit& e, int key) {
  const int width = static_cast<int>(e.text.size());
  switch (key) {
    case keys::LEFT:
      if (e.cursor > 0) --e.cursor;
      return true;
    case keys::RIGHT:
      if (e.cursor < width) ++e.cursor;
      return true;
    case keys::HOME:
      e.cursor = 0;
      return true;
    case keys::END:
      e.cursor = used_length(e.text);
      return true;
    case keys::CTRL_LEFT:
      e.cursor = word_left(e.text, e.cursor);
      return true;
    case keys::CTRL_RIGHT:
      e.cursor = word_right(e.text, e.cursor);
      return true;
    case keys::BACKSPACE:
      // The cursor steps back first, then the character there goes: "ABC " with the cursor at 2
      // becomes "AC  " with the cursor at 1. At column 0 the key is accepted without effect.
      if (e.cursor > 0) delete_at(e.text, --e.cursor);
      return true;
    case keys::DEL:
      if (e.cursor < width) delete_at(e.text, e.cursor);
      return true;
    default:
      return false;
  }
}

}  // namespace inv::rt
