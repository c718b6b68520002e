/*
 * Builds the pictures that describe how a field shows its variable, and renders a variable through
 * one. Each factory returns a Picture by value with its kind and the members that kind uses;
 * picture_text() later switches on the kind and reads the variable as text or as a scaled integer.
 * Options have two layouts, told apart by whether places is empty: side by side, or each at an
 * offset of its own.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/runtime/fields/fields.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/formats.h"
#include "platform/runtime/values/strings.h"

namespace inv::rt {

Picture Picture::text(int width) {
  Picture p;
  p.kind = Kind::Text;
  p.width = width;
  return p;
}

Picture Picture::text(int width, int length) {
  Picture p = text(width);
  p.length = length;
  return p;
}

Picture Picture::numeric(std::string_view picture) {
  const auto n = parse_number_picture(picture);
  if (!n) throw std::invalid_argument("bad number picture: " + std::string(picture));
  Picture p;
  p.kind = Kind::Number;
  p.number = *n;
  p.width = n->width;
  return p;
}

// Works on a copy, so the picture it is called on keeps its own range.
Picture Picture::within(int64_t low, int64_t high) const {
  Picture p = *this;
  p.range = Range{low, high};
  return p;
}

Picture Picture::short_date(int room) {
  Picture p;
  p.kind = Kind::ShortDate;
  p.width = std::min(room, short_date_columns());
  return p;
}

int Picture::columns() const {
  // Room for the longest date typed, mm/dd/yyyy.
  constexpr int DATE_ENTRY_COLUMNS = 10;
  return kind == Kind::ShortDate ? DATE_ENTRY_COLUMNS : width;
}

Picture Picture::option(std::vector<std::string> options, int gap) {
  Picture p;
  p.kind = Kind::Option;
  p.options = std::move(options);
  p.option_gap = gap;
  // The options and the gap must be set before this, because option_column() reads both. "Yes" and
  // "No" with a gap of 2 put the last option at column 5 and make the width 7.
  p.width = p.options.empty() ? 0 : p.option_column(static_cast<int>(p.options.size()) - 1) + len(p.options.back());
  return p;
}

Picture Picture::memo(int rows, int line_length) {
  Picture p;
  p.kind = Kind::Memo;
  p.rows = rows;
  p.width = line_length;
  return p;
}

Picture Picture::radio(std::vector<std::string> options, std::vector<Place> places, int mark_offset) {
  Picture p = option(std::move(options));
  // Gives each option exactly one place: missing ones become row 0, column 0, and surplus ones are
  // dropped.
  places.resize(p.options.size());
  p.places = std::move(places);
  p.mark_offset = mark_offset;
  // Replaces the side-by-side width that option() worked out, which does not apply to options at
  // their own places.
  p.width = p.options.empty() ? 0 : len(p.options.front());
  return p;
}

int Picture::option_row(int i) const {
  return i >= 0 && i < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(i)].row : 0;
}

int Picture::option_column(int i) const {
  if (!places.empty()) return i >= 0 && i < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(i)].col : 0;
  int col = 0;
  for (int k = 0; k < i && k < static_cast<int>(options.size()); ++k)
    col += len(options[static_cast<std::size_t>(k)]) + option_gap;
  return col;
}

std::string picture_text(const Picture& p, const VarRef& v) {
  switch (p.kind) {
    case Picture::Kind::Text:
    case Picture::Kind::Memo:
      return pad(v.text(), p.width);
    case Picture::Kind::Number:
      return format_scaled(v.scaled(p.number.decimals), p.number.decimals, p.number);
    case Picture::Kind::ShortDate: {
      // Where there is no room for four-digit years, two show.
      Formats f = formats();
      // The width was fixed when the picture was built, so it is compared with the columns the
      // settings need now. A width of 8 against 10 needed gives two-digit years, changed only in
      // this local copy.
      if (p.width < short_date_columns(f)) f.four_digit_year = false;
      return format_short_date(static_cast<int32_t>(v.scaled(0)), f);
    }
    case Picture::Kind::Option: {
      if (v.is_text()) return clip(v.text());
      const int64_t n = v.scaled(0);
      // Positions count from 1, so 2 picks options[1]; 0 or a number past the last option shows as
      // empty text.
      return n >= 1 && n <= static_cast<int64_t>(p.options.size()) ? p.options[static_cast<std::size_t>(n - 1)]
                                                                     : std::string();
    }
  }
  return {};
}

}  // namespace inv::rt
