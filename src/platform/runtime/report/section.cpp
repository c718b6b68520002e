/*
 * Builds report sections and renders them. The constructor turns lines of items into pieces, each
 * the fixed text before a field and the field itself; render then asks each field's source again,
 * formats the value and fits it to its width. A section without fields keeps its finished image
 * and is never assembled again. Columns and widths are settled when the items are made, so an
 * overlap shows while building and not while printing.
 */
#include "platform/runtime/report/section.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/dates.h"

namespace inv::rt {

namespace {

// 10^18 is the largest power an int64_t holds; n of zero or less gives 1.
int64_t power_of_ten(int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

LineItem field(LineItem::Kind kind, int col, int width) {
  LineItem item;
  item.kind = kind;
  item.col = col;
  item.width = width;
  return item;
}

// The columns of a grapheme on paper: its cells, and a control byte (a
// printer code) one, as a byte always took, so that text of plain ASCII
// keeps one byte a column.
int columns(std::string_view g) {
  const auto first = static_cast<unsigned char>(g.front());
  // The size and not simply 1, because one grapheme can hold two control bytes, as a CR LF pair
  // does. g must not be empty.
  return first < 0x20 || first == 0x7F ? static_cast<int>(g.size()) : text::grapheme_cells(g);
}

int columns_of(std::string_view s) {
  if (text::is_ascii(s)) return static_cast<int>(s.size());
  int n = 0;
  for (std::string_view g : text::Graphemes(s)) n += columns(g);
  return n;
}

// Text cut (on a grapheme boundary) or blank-padded to width columns.
std::string fitted(std::string_view s, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text::is_ascii(s)) {
    std::string out(s.substr(0, std::min(s.size(), w)));
    out.resize(w, ' ');
    return out;
  }
  std::string out;
  int used = 0;
  for (std::string_view g : text::Graphemes(s)) {
    const int c = columns(g);
    // A wide character that would cross the edge is left out and the padding fills its place: two
    // double-width characters in width 3 give the first one and a blank.
    if (used + c > width) break;
    out += g;
    used += c;
  }
  out.append(static_cast<std::size_t>(width - used), ' ');
  return out;
}

// The field's text; the caller cuts or pads it to the field's width.
std::string field_text(const LineItem& f) {
  switch (f.kind) {
    case LineItem::Kind::Literal:
      return f.literal;
    case LineItem::Kind::Text:
      return f.text();
    case LineItem::Kind::Number: {
      const Figure v = f.number();
      return v.is_real ? format_number(v.real, f.picture) : format_scaled(v.scaled, v.scale, f.picture);
    }
    case LineItem::Kind::ShortDate:
      return format_short_date(f.date());
  }
  return {};
}

}  // namespace

double Figure::value() const {
  return is_real ? real : static_cast<double>(scaled) / static_cast<double>(power_of_ten(scale));
}

Figure& Figure::operator+=(const Figure& part) {
  if (is_real || part.is_real) return *this = of(value() + part.value());
  // Beyond 64 bits the sum goes on in real arithmetic (no picture shows it anyway).
  int64_t mine = scaled, theirs = part.scaled;
  // Both sides are brought to the finer scale before adding: 150 at scale 2 plus 5 at scale 1
  // becomes 150 + 50, which is 200 at scale 2 (1.50 + 0.5 = 2.00).
  const int common = part.scale > scale ? part.scale : scale;
  // The results go into local copies, so after an overflow both figures are still whole for
  // value() to read.
  if (__builtin_mul_overflow(mine, power_of_ten(common - scale), &mine) ||
      __builtin_mul_overflow(theirs, power_of_ten(common - part.scale), &theirs) ||
      __builtin_add_overflow(mine, theirs, &mine))
    return *this = of(value() + part.value());
  scaled = mine;
  scale = common;
  return *this;
}

LineItem literal(int col, std::string_view text) {
  // Measured in columns and not bytes, so that UTF-8 text does not shift the items after it.
  LineItem item = field(LineItem::Kind::Literal, col, columns_of(text));
  item.literal = text;
  return item;
}

LineItem repeated(int col, char c, int count) { return literal(col, std::string(static_cast<std::size_t>(count), c)); }

LineItem text_field(int col, int width, std::function<std::string()> source) {
  LineItem item = field(LineItem::Kind::Text, col, width);
  item.text = std::move(source);
  return item;
}

LineItem number_field(int col, std::string_view picture, std::function<Figure()> source) {
  const auto p = parse_number_picture(picture);
  // Thrown while the section is being built, before anything is printed with the picture.
  if (!p) throw std::logic_error("bad number picture: " + std::string(picture));
  LineItem item = field(LineItem::Kind::Number, col, p->width);
  item.picture = *p;
  item.number = std::move(source);
  return item;
}

LineItem short_date_field(int col, std::function<int32_t()> source) {
  // The width is taken once, here: a field made earlier keeps its width when the date setting
  // changes later.
  LineItem item = field(LineItem::Kind::ShortDate, col, short_date_columns());
  item.date = std::move(source);
  return item;
}

Section::Section(std::vector<Line> lines, std::string_view end) {
  std::string text;
  for (Line& line : lines) {
    text += '\r';
    int next_col = 1;
    for (LineItem& item : line) {
      // next_col is the first free column. A literal of width 5 at column 3 moves it to 8, so the
      // next item may start at 8, while one at 7 throws.
      if (item.col < next_col || item.width < 0)
        throw std::logic_error("report line items overlap at column " + std::to_string(item.col));
      text.append(static_cast<std::size_t>(item.col - next_col), ' ');
      next_col = item.col + item.width;
      if (item.kind == LineItem::Kind::Literal) {
        text += item.literal;
      } else {
        pieces_.push_back({std::move(text), std::move(item)});
        // A moved-from string has no certain contents, so it is emptied before it gathers the text
        // after the field.
        text.clear();
      }
    }
    text += '\n';
    ++lines_;
  }
  text += end;
  // Added even when the text is empty, so a section with a field has at least two pieces; render
  // tells the two sorts apart by that count.
  pieces_.push_back({std::move(text), std::nullopt});
  // A section of no field is its image.
  if (pieces_.size() == 1) out_ = pieces_.front().before;
}

Section Section::bytes(std::string_view image) {
  Section s;
  s.out_ = image;
  s.pieces_.push_back({std::string(image), std::nullopt});
  for (char c : image)
    if (c == '\n') ++s.lines_;
  return s;
}

// The reference is to out_, so for a section with fields the text lasts only until its next
// render.
const std::string& Section::render() const {
  if (pieces_.size() <= 1) return out_;
  out_.clear();
  for (const Piece& p : pieces_) {
    out_ += p.before;
    if (p.field) out_ += fitted(field_text(*p.field), p.field->width);
  }
  return out_;
}

}  // namespace inv::rt
