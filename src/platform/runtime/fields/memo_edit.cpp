/*
 * Edits text held as a block of equally long, blank-padded lines. A key enters through `key`,
 * which moves the cursor itself or changes the lines by typing, splitting or joining; a move may
 * leave the cursor outside the block, and follow_cursor then brings cursor and window back in
 * range. Each edit must keep both the number of lines and the length of every line, because the
 * length is read from the first line alone. load has to run before the first key, since `key`
 * indexes the lines at once.
 */
#include "platform/runtime/fields/memo_edit.h"

#include <algorithm>

#include "platform/runtime/fields/line_edit.h"
#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {

bool memo_keeps(int key) {
  return key == keys::UP || key == keys::DOWN || key == keys::PGUP || key == keys::PGDN || key == keys::ENTER ||
         keys::is_wheel(key);
}

void MemoEdit::load(std::string_view text, int line_length, int line_count, int window_rows) {
  // At least one line of one character: length() reads the first line, and follow_cursor clamps to
  // count() - 1, which must not be negative.
  const auto l = static_cast<std::size_t>(std::max(line_length, 1));
  lines.assign(static_cast<std::size_t>(std::max(line_count, 1)), std::string(l, ' '));
  for (std::size_t i = 0; i < lines.size() && i * l < text.size(); ++i) {
    const std::string_view part = text.substr(i * l, l);
    lines[i].replace(0, part.size(), part);
  }
  line = col = top = 0;
  rows = std::max(window_rows, 1);
}

std::string MemoEdit::text() const {
  std::string out;
  for (const auto& l : lines) out += l;
  // Blanks that pad the inner lines stay, so loading the result with the same line length puts
  // each line back in its place.
  out.resize(static_cast<std::size_t>(used_length(out)));
  return out;
}

void MemoEdit::follow_cursor() {
  line = std::clamp(line, 0, count() - 1);
  col = std::clamp(col, 0, length() - 1);
  if (line < top) top = line;
  if (line >= top + rows) top = line - rows + 1;
  top = std::clamp(top, 0, std::max(count() - rows, 0));
}

bool MemoEdit::type(char c, bool insert) {
  std::string& l = lines[static_cast<std::size_t>(line)];
  if (insert) {
    // A full line pushes its last character to the front of the next line,
    // and so on down; the memo refuses what would fall off its last line.
    const std::vector<std::string> before = lines;
    // Taking the last character off first keeps the length, and col, at most length() - 1, is
    // still a valid place to insert. "abcd" with x typed at column 1 becomes "axbc" and carries d.
    char carry = l.back();
    l.pop_back();
    l.insert(static_cast<std::size_t>(col), 1, c);
    // A blank carry ends the shifting, so a line that ends in a blank takes in the push and the
    // lines below stay as they are.
    for (int next = line + 1; carry != ' '; ++next) {
      if (next >= count()) {
        // The lines down to here have already been shifted, so the whole copy is put back.
        lines = before;
        return false;
      }
      std::string& n = lines[static_cast<std::size_t>(next)];
      const char pushed = n.back();
      n.pop_back();
      n.insert(0, 1, carry);
      carry = pushed;
    }
  } else {
    l[static_cast<std::size_t>(col)] = c;
  }
  if (col + 1 < length()) {
    ++col;
  } else if (line + 1 < count()) {
    ++line;
    col = 0;
  }
  return true;
}

bool MemoEdit::split() {
  // The rest of the line moves to a new line below; the last line makes
  // room, so it must be empty.
  if (line + 1 >= count() || used_length(lines.back()) > 0) return false;
  std::string& l = lines[static_cast<std::size_t>(line)];
  std::string rest = l.substr(static_cast<std::size_t>(col));
  // As many blanks go in as characters leave: with length 6, "abcdef" split at column 2 gives "ab"
  // and "cdef", each padded to 6.
  l.replace(static_cast<std::size_t>(col), std::string::npos, rest.size(), ' ');
  rest.resize(static_cast<std::size_t>(length()), ' ');
  // Dropping the empty last line first keeps the count. The insert moves the lines below, so `l`
  // must not be used after it.
  lines.pop_back();
  lines.insert(lines.begin() + line + 1, std::move(rest));
  ++line;
  col = 0;
  return true;
}

void MemoEdit::join(int first, int at) {
  // The next line's text goes onto this one from column `at`; what does not
  // fit stays on the next line.
  std::string& to = lines[static_cast<std::size_t>(first)];
  // Callers make sure that a line after `first` exists.
  std::string& from = lines[static_cast<std::size_t>(first + 1)];
  const std::string moving = from.substr(0, static_cast<std::size_t>(used_length(from)));
  const auto room = static_cast<std::size_t>(length() - at);
  if (moving.size() <= room) {
    to.replace(static_cast<std::size_t>(at), moving.size(), moving);
    // The lines below move up and a blank one at the end keeps the count.
    lines.erase(lines.begin() + first + 1);
    lines.emplace_back(static_cast<std::size_t>(length()), ' ');
  } else {
    // With length 10, at 7 and "abcde" to move, room is 3: "abc" goes up and "de" stays at the
    // front of the next line.
    to.replace(static_cast<std::size_t>(at), room, moving.substr(0, room));
    from = moving.substr(room);
    from.resize(static_cast<std::size_t>(length()), ' ');
  }
}

bool MemoEdit::key(int k, bool insert) {
  std::string& l = lines[static_cast<std::size_t>(line)];
  bool used = true;
  if (keys::is_printable(k)) {
    used = type(static_cast<char>(k), insert);
  } else {
    switch (k) {
      case keys::LEFT:
        if (col > 0) {
          --col;
        } else if (line > 0) {
          --line;
          // On a full line this is one past the last column; follow_cursor pulls it back.
          col = used_length(lines[static_cast<std::size_t>(line)]);
        }
        break;
      case keys::RIGHT:
        if (col + 1 < length()) {
          ++col;
        } else if (line + 1 < count()) {
          ++line;
          col = 0;
        }
        break;
      case keys::UP:
        --line;
        break;
      case keys::DOWN:
        ++line;
        break;
      case keys::PGUP:
        // Cursor and window move by the same amount, so the cursor keeps its row in the window
        // until follow_cursor clamps one of them at an end.
        line -= rows;
        top -= rows;
        break;
      case keys::PGDN:
        line += rows;
        top += rows;
        break;
      case keys::WHEEL_UP:
        line -= keys::WHEEL_ROWS;
        top -= keys::WHEEL_ROWS;
        break;
      case keys::WHEEL_DOWN:
        line += keys::WHEEL_ROWS;
        top += keys::WHEEL_ROWS;
        break;
      case keys::HOME:
        col = 0;
        break;
      case keys::END:
        col = used_length(l);
        break;
      case keys::CTRL_HOME:
        line = col = 0;
        break;
      case keys::CTRL_END: {
        line = count() - 1;
        while (line > 0 && used_length(lines[static_cast<std::size_t>(line)]) == 0) --line;
        col = used_length(lines[static_cast<std::size_t>(line)]);
        break;
      }
      case keys::CTRL_LEFT:
        col = word_left(l, col);
        break;
      case keys::CTRL_RIGHT:
        col = word_right(l, col);
        break;
      case keys::ENTER:
        used = split();
        break;
      case keys::BACKSPACE:
        if (col > 0) {
          l.erase(static_cast<std::size_t>(col - 1), 1);
          l.push_back(' ');
          --col;
        } else if (line > 0) {
          // If the line above is full, `at` is the line length and there is no room: text on this
          // line stays, and only the cursor moves up.
          const int at = used_length(lines[static_cast<std::size_t>(line - 1)]);
          join(line - 1, at);
          --line;
          col = at;
        }
        break;
      case keys::DEL:
        if (col < used_length(l)) {
          l.erase(static_cast<std::size_t>(col), 1);
          l.push_back(' ');
        } else if (line + 1 < count()) {
          join(line, col);
        }
        break;
      default:
        used = false;
        break;
    }
  }
  follow_cursor();
  return used;
}

}  // namespace inv::rt
