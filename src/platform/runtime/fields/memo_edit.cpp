#include "platform/runtime/fields/memo_edit.h"

#include <algorithm>

#include "platform/runtime/fields/cell_line.h"
#include "platform/runtime/fields/line_edit.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/values/strings.h"

namespace inv::rt {

namespace {

int cells_of(std::string_view s) { return static_cast<int>(text::cells(s)); }

// A line's text fit to `length` cells: blanks past the end dropped first,
// then its last graphemes, which it gives back (to go to the next line).
struct Fitted {
  std::string carry;
  std::size_t kept;  // the bytes of text the line kept, before the blanks that fill it
};

Fitted fit(std::string& line, int length) {
  while (cells_of(line) > length && !line.empty() && line.back() == ' ') line.pop_back();
  Fitted f;
  while (cells_of(line) > length) {
    const std::size_t last = text::previous_grapheme(line, line.size());
    f.carry.insert(0, line.substr(last));
    line.resize(last);
  }
  f.kept = line.size();
  line.append(static_cast<std::size_t>(length - cells_of(line)), ' ');
  return f;
}

}  // namespace

bool memo_keeps(int key) {
  return key == keys::UP || key == keys::DOWN || key == keys::PGUP || key == keys::PGDN || key == keys::ENTER ||
         keys::is_wheel(key);
}

void MemoEdit::load(std::string_view text, int line_length, int line_count, int window_rows) {
  length_ = std::max(line_length, 1);
  lines = fixed_lines(text, length_);
  lines.resize(static_cast<std::size_t>(std::max(line_count, 1)), cell_line::blank(length_));
  line = top = 0;
  at = 0;
  rows = std::max(window_rows, 1);
}

std::string MemoEdit::text() const {
  std::string out;
  for (const auto& l : lines) out += l;
  out.resize(cell_line::used(out));
  return out;
}

int MemoEdit::col() const { return cell_line::column(lines[static_cast<std::size_t>(line)], at); }

void MemoEdit::to_line(int n) {
  const int c = col();
  line = std::clamp(n, 0, count() - 1);
  at = cell_line::at_column(lines[static_cast<std::size_t>(line)], c);
}

void MemoEdit::follow_cursor() {
  line = std::clamp(line, 0, count() - 1);
  const std::string& l = lines[static_cast<std::size_t>(line)];
  // The cursor stands on a cell of the line, never past its end.
  if (at >= l.size()) at = cell_line::previous(l, l.size());
  if (line < top) top = line;
  if (line >= top + rows) top = line - rows + 1;
  top = std::clamp(top, 0, std::max(count() - rows, 0));
}

bool MemoEdit::type(std::string_view t, bool insert) {
  std::string& l = lines[static_cast<std::size_t>(line)];
  if (!insert && !cell_line::joins_previous(t)) {
    LineEdit over{l, at};
    if (!type_text(over, t, false)) return false;
    l = std::move(over.text);
    at = over.cursor;
  } else {
    // A full line pushes its last graphemes to the front of the next line,
    // and so on down; the memo refuses what would fall off its last line.
    const std::vector<std::string> before = lines;
    const std::string head = text::nfc(l.substr(0, at) + std::string(t));
    l = text::nfc(head + l.substr(at));
    Fitted first = fit(l, length());
    std::string carry = first.carry;
    for (int next = line + 1; cell_line::used(carry) > 0; ++next) {
      if (next >= count()) {
        lines = before;
        return false;
      }
      std::string& n = lines[static_cast<std::size_t>(next)];
      n = text::nfc(carry + n);
      carry = fit(n, length()).carry;
    }
    if (head.size() <= first.kept) {
      at = head.size();
    } else {
      // What was typed went on to the front of the next line.
      ++line;
      const std::string& n = lines[static_cast<std::size_t>(line)];
      at = std::min(head.size() - first.kept, n.size());
      while (at < n.size() && !text::is_grapheme_boundary(n, at)) ++at;
    }
  }
  // Past the last cell the cursor goes on at the start of the next line.
  if (at >= lines[static_cast<std::size_t>(line)].size() && line + 1 < count()) {
    ++line;
    at = 0;
  }
  return true;
}

bool MemoEdit::split() {
  // The rest of the line moves to a new line below; the last line makes
  // room, so it must be empty.
  if (line + 1 >= count() || cell_line::used(lines.back()) > 0) return false;
  std::string& l = lines[static_cast<std::size_t>(line)];
  std::string rest = l.substr(at);
  l.resize(at);
  l += cell_line::blank(length() - cells_of(l));
  rest += cell_line::blank(length() - cells_of(rest));
  lines.pop_back();
  lines.insert(lines.begin() + line + 1, std::move(rest));
  ++line;
  at = 0;
  return true;
}

void MemoEdit::join(int first, std::size_t from) {
  // The next line's text goes onto this one from `from`; what does not fit
  // stays on the next line.
  std::string& to = lines[static_cast<std::size_t>(first)];
  std::string& next = lines[static_cast<std::size_t>(first + 1)];
  const std::string moving = next.substr(0, cell_line::used(next));
  const std::string kept = to.substr(0, from);
  const std::size_t fits = text::clip(moving, static_cast<std::size_t>(length() - cells_of(kept))).bytes;
  to = text::nfc(kept + moving.substr(0, fits));
  to += cell_line::blank(length() - cells_of(to));
  if (fits == moving.size()) {
    lines.erase(lines.begin() + first + 1);
    lines.push_back(cell_line::blank(length()));
  } else {
    next = moving.substr(fits);
    next += cell_line::blank(length() - cells_of(next));
  }
}

bool MemoEdit::paste(std::string_view t, bool insert) {
  for (std::string_view g : text::Graphemes(t)) {
    const bool done = g == "\n" ? split() : type(g, insert);
    follow_cursor();
    if (!done) return false;
  }
  return true;
}

bool MemoEdit::key(int k, bool insert) {
  std::string& l = lines[static_cast<std::size_t>(line)];
  bool used = true;
  if (keys::is_printable(k)) {
    used = type(key_text(k), insert);
  } else {
    switch (k) {
      case keys::LEFT:
        if (at > 0) {
          at = cell_line::previous(l, at);
        } else if (line > 0) {
          --line;
          at = cell_line::used(lines[static_cast<std::size_t>(line)]);
        }
        break;
      case keys::RIGHT:
        if (cell_line::next(l, at) < l.size()) {
          at = cell_line::next(l, at);
        } else if (line + 1 < count()) {
          ++line;
          at = 0;
        }
        break;
      case keys::UP: to_line(line - 1); break;
      case keys::DOWN: to_line(line + 1); break;
      case keys::PGUP:
        to_line(line - rows);
        top -= rows;
        break;
      case keys::PGDN:
        to_line(line + rows);
        top += rows;
        break;
      case keys::WHEEL_UP:
        to_line(line - keys::WHEEL_ROWS);
        top -= keys::WHEEL_ROWS;
        break;
      case keys::WHEEL_DOWN:
        to_line(line + keys::WHEEL_ROWS);
        top += keys::WHEEL_ROWS;
        break;
      case keys::HOME: at = 0; break;
      case keys::END: at = cell_line::used(l); break;
      case keys::CTRL_HOME:
        line = 0;
        at = 0;
        break;
      case keys::CTRL_END: {
        line = count() - 1;
        while (line > 0 && cell_line::used(lines[static_cast<std::size_t>(line)]) == 0) --line;
        at = cell_line::used(lines[static_cast<std::size_t>(line)]);
        break;
      }
      case keys::CTRL_LEFT: at = cell_line::word_left(l, at); break;
      case keys::CTRL_RIGHT: at = cell_line::word_right(l, at); break;
      case keys::ENTER: used = split(); break;
      case keys::BACKSPACE:
        if (at > 0) {
          at = cell_line::previous(l, at);
          cell_line::erase(l, at);
        } else if (line > 0) {
          const std::size_t end = cell_line::used(lines[static_cast<std::size_t>(line - 1)]);
          join(line - 1, end);
          --line;
          at = end;
        }
        break;
      case keys::DEL:
        if (at < cell_line::used(l)) {
          cell_line::erase(l, at);
        } else if (line + 1 < count()) {
          join(line, at);
        }
        break;
      default: used = false; break;
    }
  }
  follow_cursor();
  return used;
}

}  // namespace inv::rt
