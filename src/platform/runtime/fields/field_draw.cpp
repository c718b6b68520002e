#include <algorithm>

#include "platform/runtime/fields/cell_line.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/fields/number_text.h"
#include "platform/runtime/values/strings.h"

namespace inv::rt {

namespace {

// The chosen option of a field that is not being edited: its colours reversed.
Attr highlight(Attr a) { return make_attr(attr_bg(a), attr_fg(a) & 7); }

// A number field shows its text in the picture once the text reads as a number.
std::string number_shown(const std::string& text, const Picture& p, const NumberFormat& format) {
  const auto value = read_scaled(text, p.number.decimals, format);
  return value ? format_scaled(*value, p.number.decimals, p.number) : pad(text, p.width);
}

}  // namespace

void FieldSet::draw(const Entry& e, bool editing) const {
  const Field& f = e.f;
  const Picture& p = f.picture;
  const Attr attr = editing ? f.edit_attr : f.attr;
  switch (p.kind) {
    case Picture::Kind::Text:
    case Picture::Kind::ShortDate:
    case Picture::Kind::Number: {
      if (p.kind == Picture::Kind::Number && !editing) {
        window_.show(f.row, f.col, e.text == e.shown ? e.shown_picture : number_shown(e.text, p, number_format_), attr);
        break;
      }
      // A text longer than the field shows its start, and while it is edited
      // the part around the cursor.
      const std::string_view text = e.text;
      const std::size_t from = editing ? std::min(e.left, text.size()) : 0;
      window_.show(f.row, f.col, pad(text.substr(from), p.columns()), attr);
      // The selected text stands out until the first key acts on it.
      if (editing && !e.touched) {
        const std::size_t used = cell_line::used(text);
        const int selected = used > from ? std::min(len(text.substr(from, used - from)), p.columns()) : 0;
        if (selected > 0) window_.recolour(f.row, f.col, 1, selected, highlight(attr));
      }
      break;
    }
    case Picture::Kind::Option:
      if (p.places.empty()) window_.blank(f.row, f.col, 1, p.width, f.attr);
      for (std::size_t i = 0; i < p.options.size(); ++i) {
        const int k = static_cast<int>(i);
        const bool chosen = k == e.choice;
        const Attr a = !chosen ? f.attr : editing ? f.edit_attr : highlight(f.attr);
        const int row = f.row + p.option_row(k), col = f.col + p.option_column(k);
        window_.show(row, col, p.options[i], a);
        if (!p.places.empty()) window_.show(row, col - p.mark_offset, chosen ? "(\u2022)" : "( )", f.attr);
      }
      break;
    case Picture::Kind::Memo:
      for (int r = 0; r < p.rows; ++r) {
        const auto line = static_cast<std::size_t>(e.memo.top + r);
        const std::string text = line < e.memo.lines.size() ? e.memo.lines[line] : std::string();
        window_.show(f.row + r, f.col, pad(text, p.width), attr);
      }
      break;
  }
}

void FieldSet::place_cursor(const Entry& e) const {
  const Field& f = e.f;
  const Picture& p = f.picture;
  screen().set_focus_row(window_.screen_row(f.row));
  switch (p.kind) {
    case Picture::Kind::Option: {
      const int k = std::max(e.choice, 0);
      window_.place_cursor(f.row + p.option_row(k), f.col + p.option_column(k));
      break;
    }
    case Picture::Kind::Memo:
      window_.place_cursor(f.row + e.memo.line - e.memo.top, f.col + e.memo.col());
      break;
    default: {
      // Past the last cell the cursor stands on it.
      const std::size_t at = std::min(e.cursor, cell_line::previous(e.text, e.text.size()));
      window_.place_cursor(f.row, f.col + cell_line::column(e.text, at) - cell_line::column(e.text, e.left));
      break;
    }
  }
  screen().set_cursor_shape(insert_mode() ? CursorShape::Line : CursorShape::Block);
}

}  // namespace inv::rt
