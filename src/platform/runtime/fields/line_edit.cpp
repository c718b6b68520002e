/*
 * Applies typed text or an editing key to one line and its cursor. The places to move to and the
 * erasing come from cell_line, so a step covers a whole grapheme and not a byte. type_text() and
 * edit_line() change the caller's LineEdit and report whether they took the input, while
 * key_text() and control_code() only translate a key and touch no line.
 */
#include "platform/runtime/fields/line_edit.h"

#include "platform/runtime/fields/cell_line.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

std::optional<uint8_t> control_code(int key) {
  if (keys::is_ctrl_letter(key)) return static_cast<uint8_t>(keys::letter_of(key) - 'A' + 1);
  switch (key) {
    case keys::ESC: return 27;
    case keys::BACKSPACE:
    case keys::CTRL_BACKSPACE: return 8;  // Ctrl+H arrives as one or the other
    case keys::TAB: return 9;
    case keys::ENTER: return 13;
    default: break;
  }
  if (keys::is_printable(key)) return cp437_from_unicode(keys::char_of(key));
  return std::nullopt;
}

std::string key_text(int key) {
  std::string out;
  if (keys::is_printable(key)) text::append(out, keys::char_of(key));
  return out;
}

bool type_text(LineEdit& e, std::string_view t, bool insert) {
  if (t.empty()) return false;
  // At the end of the text no cell is left to fill, so only text that joins the grapheme before
  // the cursor can still go in.
  if (e.cursor >= e.text.size() && !cell_line::joins_previous(t)) return false;
  // Working on a copy leaves text and cursor untouched on refusal.
  LineEdit made = e;
  const bool done = insert || cell_line::joins_previous(t) ? cell_line::insert(made.text, made.cursor, t)
                                                          : cell_line::overwrite(made.text, made.cursor, t);
  if (done) e = std::move(made);
  return done;
}

bool edit_line(LineEdit& e, int key) {
  switch (key) {
    case keys::LEFT:
      e.cursor = cell_line::previous(e.text, e.cursor);
      return true;
    case keys::RIGHT:
      e.cursor = cell_line::next(e.text, e.cursor);
      return true;
    case keys::HOME:
      e.cursor = 0;
      return true;
    case keys::END:
      e.cursor = cell_line::used(e.text);
      return true;
    case keys::CTRL_LEFT:
      e.cursor = cell_line::word_left(e.text, e.cursor);
      return true;
    case keys::CTRL_RIGHT:
      e.cursor = cell_line::word_right(e.text, e.cursor);
      return true;
    case keys::BACKSPACE:
      // At the start nothing is deleted, yet the key counts as used, since false would make the
      // caller refuse it.
      if (e.cursor > 0) {
        e.cursor = cell_line::previous(e.text, e.cursor);
        cell_line::erase(e.text, e.cursor);
      }
      return true;
    case keys::DEL:
      cell_line::erase(e.text, e.cursor);
      return true;
    default:
      return false;
  }
}

}  // namespace inv::rt
