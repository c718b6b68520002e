#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/runtime/fields/cell_line.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/fields/line_edit.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/text/cp437.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/strings.h"

namespace inv::rt {

namespace {

bool insert_on = true;

bool completes(int key) {
  return key == keys::ENTER || key == keys::TAB || key == keys::SHIFT_TAB || key == keys::DOWN || key == keys::UP;
}

// The grey keys of the keypad type their characters.
int typed(int key) {
  switch (key) {
    case keys::GREY_MINUS:
      return '-';
    case keys::GREY_PLUS:
      return '+';
    case keys::GREY_STAR:
      return '*';
    default:
      return key;
  }
}

// What a field of the kind takes of a text typed or pasted.
bool accepts_text(Picture::Kind kind, std::string_view text, const NumberFormat& format) {
  auto all_of = [text](auto takes) {
    for (char c : text)
      if (!takes(c)) return false;
    return true;
  };
  switch (kind) {
    case Picture::Kind::Number:
      return all_of([&format](char c) {
        return c == format.decimal || c == format.group || std::string_view("0123456789-+$ ").find(c) != std::string_view::npos;
      });
    case Picture::Kind::ShortDate:
      return all_of([](char c) { return std::string_view("0123456789/-. ").find(c) != std::string_view::npos; });
    default:
      return true;
  }
}

// A one-line field takes a pasted line break as a blank.
std::string one_line(std::string_view pasted) {
  std::string out(pasted);
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

// Left, Right and Space move the choice, Home and End go to either end, and
// a letter chooses the next option that begins with it.
bool choose(int& choice, const std::vector<std::string>& options, int key) {
  const int n = static_cast<int>(options.size());
  if (n == 0) return false;
  switch (key) {
    case keys::LEFT:
      choice = choice > 0 ? choice - 1 : 0;
      return true;
    case keys::RIGHT:
      choice = choice < n - 1 ? choice + 1 : n - 1;
      return true;
    case ' ':
      choice = (choice + 1) % n;
      return true;
    case keys::HOME:
      choice = 0;
      return true;
    case keys::END:
      choice = n - 1;
      return true;
    default:
      break;
  }
  if (!keys::is_printable(key)) return false;
  const std::string letter = key_text(key);
  for (int step = 1; step <= n; ++step) {
    const int i = ((choice < 0 ? -1 : choice) + step + n) % n;
    const std::string& option = options[static_cast<std::size_t>(i)];
    if (!option.empty() && equal_nocase(option.substr(0, text::next_grapheme(option, 0)), letter)) {
      choice = i;
      return true;
    }
  }
  return false;
}

}  // namespace

// Options at places of their own take Up and Down while an option lies
// that way.
bool FieldSet::moves_within(Entry& e, int key) {
  const Picture& p = e.f.picture;
  if (p.kind != Picture::Kind::Option || p.places.empty()) return false;
  const int last = static_cast<int>(p.options.size()) - 1;
  if (key == keys::UP && e.choice > 0) {
    --e.choice;
    return true;
  }
  if (key == keys::DOWN && e.choice < last) {
    ++e.choice;
    return true;
  }
  return false;
}

bool insert_mode() { return insert_on; }
void set_insert_mode(bool on) { insert_on = on; }

bool FieldSet::edit(Entry& e, int key) {
  const Picture& p = e.f.picture;
  const int k = typed(key);
  if (p.kind == Picture::Kind::Option) return choose(e.choice, p.options, k);
  if (k == keys::PASTE) return paste(e);
  if (p.kind == Picture::Kind::Memo) return e.memo.key(k, insert_mode());
  if (keys::is_printable(k)) {
    const std::string t = key_text(k);
    return accepts_text(p.kind, t, number_format_) && type(e, t);
  }
  LineEdit line{e.text, e.cursor};
  // A field the operator has not yet touched has its text selected:
  // Backspace or Del clears it; a cursor key drops the selection and moves
  // from the end of the text.
  if (!e.touched && (k == keys::BACKSPACE || k == keys::DEL)) {
    line.text = cell_line::blank(len(line.text));
    line.cursor = 0;
  } else if (!edit_line(line, k)) {
    return false;
  }
  e.text = std::move(line.text);
  e.cursor = line.cursor;
  e.touched = true;
  return true;
}

bool FieldSet::type(Entry& e, std::string_view t) {
  LineEdit line{e.text, e.cursor};
  // The first character typed into a field whose text is still selected
  // replaces it, as people expect when tabbing through a filled form; after
  // a cursor key it is typed into the text.
  if (!e.touched) {
    line.text = cell_line::blank(len(line.text));
    line.cursor = 0;
  }
  if (!type_text(line, t, insert_mode())) return false;
  e.text = std::move(line.text);
  e.cursor = line.cursor;
  e.touched = true;
  return true;
}

bool FieldSet::paste(Entry& e) {
  const Picture& p = e.f.picture;
  const std::string& pasted = keyboard().pasted();
  if (p.kind == Picture::Kind::Memo) return e.memo.paste(pasted, insert_mode());
  const std::string t = one_line(pasted);
  if (!accepts_text(p.kind, t, number_format_)) return false;
  // Grapheme by grapheme, as typed: what finds no room is left out.
  bool typed_all = true, typed_any = false;
  for (std::string_view g : text::Graphemes(t)) {
    if (!type(e, g)) {
      typed_all = false;
      break;
    }
    typed_any = true;
  }
  return typed_any && typed_all;
}

bool FieldSet::type_control_code(Entry& e) {
  // A caret stands where the character goes until the key after Ctrl+V: over
  // the start of a text still selected, which the character replaces.
  const std::size_t last = cell_line::previous(e.text, e.text.size());
  const int at = e.touched ? cell_line::column(e.text, std::min(e.cursor, last)) - cell_line::column(e.text, e.left) : 0;
  window_.show(e.f.row, e.f.col + at, "^", e.f.edit_attr);
  const int key = keyboard().wait_key();
  auto type_code = [&](uint8_t code) {
    std::string glyph;
    text::append(glyph, cp437_code_glyph(code));
    return type(e, glyph);
  };
  if (key < '0' || key > '9') {
    const std::optional<uint8_t> code = control_code(key);
    return code && type_code(*code);
  }
  int code = key - '0';
  for (int digit = 2; digit <= 3; ++digit) {
    const int next = keyboard().wait_key();
    if (next < '0' || next > '9') return false;
    code = code * 10 + (next - '0');
  }
  return code <= 255 && type_code(static_cast<uint8_t>(code));
}

void FieldSet::follow_cursor(Entry& e) {
  const Picture& p = e.f.picture;
  if (p.kind != Picture::Kind::Text || len(e.text) <= p.width) {
    e.left = 0;
    return;
  }
  // The grapheme the cursor stands on is shown whole.
  const std::size_t at = std::min(e.cursor, cell_line::previous(e.text, e.text.size()));
  if (at < e.left) e.left = at;
  const int end = cell_line::column(e.text, cell_line::next(e.text, at));
  while (end - cell_line::column(e.text, e.left) > p.width) e.left = cell_line::next(e.text, e.left);
}

AcceptResult FieldSet::accept() {
  if (fields_.empty()) return {};
  if (selected_ < 1 || selected_ > count()) selected_ = 1;
  const int n = selected_;
  Entry& e = entry(n);
  auto finish = [&](int key, bool was_changed) {
    draw(e, false);
    screen().hide_cursor();
    return AcceptResult{n, key, was_changed};
  };
  for (;;) {
    follow_cursor(e);
    draw(e, true);
    place_cursor(e);
    const int key = keyboard().wait_key();
    if (e.f.picture.kind == Picture::Kind::Memo && memo_keeps(key)) {
      if (!e.memo.key(key, insert_mode())) beep();
      continue;
    }
    // The wheel scrolls text windows (a memo, above); a one-line field has nothing to scroll.
    if (keys::is_wheel(key)) continue;
    // Ctrl+V is the field's own even where it is an alert key.
    if (key == CONTROL_CODE_KEY && e.f.picture.control_codes && e.f.picture.kind == Picture::Kind::Text) {
      if (!type_control_code(e)) beep();
      continue;
    }
    // A paste is the field's own too: it types into the field.
    const bool pasted = key == keys::PASTE && e.f.picture.kind != Picture::Kind::Option;
    if (!pasted && (is_alert(key) || key == keys::ESC)) return finish(key, changed(e));
    if (moves_within(e, key)) continue;
    if (completes(key)) {
      const bool was_changed = changed(e);
      if (store(e)) return finish(key, was_changed);
      beep();
      if (on_refuse_ && !e.refusal.empty()) on_refuse_(n, e.refusal);
      continue;
    }
    if (key == keys::INS) {
      set_insert_mode(!insert_mode());
      continue;
    }
    // A button let go is no key of its own; its press was the key.
    if (keys::is_mouse(key) && !keys::is_mouse_press(key)) continue;
    const std::string before = on_edit_ ? field_text(n) : std::string();
    if (!edit(e, key)) {
      beep();
    } else if (on_edit_) {
      const std::string now = field_text(n);
      if (now != before) on_edit_(n, now);
    }
  }
}

}  // namespace inv::rt
