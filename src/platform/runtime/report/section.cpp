#include "platform/runtime/report/section.h"

#include <stdexcept>

#include "platform/runtime/values/dates.h"

namespace inv::rt {

namespace {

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
  const int common = part.scale > scale ? part.scale : scale;
  if (__builtin_mul_overflow(mine, power_of_ten(common - scale), &mine) ||
      __builtin_mul_overflow(theirs, power_of_ten(common - part.scale), &theirs) ||
      __builtin_add_overflow(mine, theirs, &mine))
    return *this = of(value() + part.value());
  scaled = mine;
  scale = common;
  return *this;
}

LineItem literal(int col, std::string_view text) {
  LineItem item = field(LineItem::Kind::Literal, col, static_cast<int>(text.size()));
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
  if (!p) throw std::logic_error("bad number picture: " + std::string(picture));
  LineItem item = field(LineItem::Kind::Number, col, p->width);
  item.picture = *p;
  item.number = std::move(source);
  return item;
}

LineItem short_date_field(int col, std::function<int32_t()> source) {
  LineItem item = field(LineItem::Kind::ShortDate, col, short_date_columns());
  item.date = std::move(source);
  return item;
}

Section::Section(std::vector<Line> lines, std::string_view end) {
  for (Line& line : lines) {
    out_ += '\r';
    const std::size_t start = out_.size();
    int next_col = 1;
    for (LineItem& item : line) {
      if (item.col < next_col || item.width < 0)
        throw std::logic_error("report line items overlap at column " + std::to_string(item.col));
      out_.append(static_cast<std::size_t>(item.col - next_col), ' ');
      next_col = item.col + item.width;
      if (item.kind == LineItem::Kind::Literal) {
        out_ += item.literal;
      } else {
        fields_.push_back({start + static_cast<std::size_t>(item.col - 1), std::move(item)});
        out_.append(static_cast<std::size_t>(fields_.back().item.width), ' ');
      }
    }
    out_ += '\n';
    ++lines_;
  }
  out_ += end;
}

Section Section::bytes(std::string_view image) {
  Section s;
  s.out_ = image;
  for (char c : image)
    if (c == '\n') ++s.lines_;
  return s;
}

const std::string& Section::render() const {
  for (const Placed& p : fields_) {
    std::string text = field_text(p.item);
    text.resize(static_cast<std::size_t>(p.item.width), ' ');
    out_.replace(p.offset, text.size(), text);
  }
  return out_;
}

}  // namespace inv::rt
