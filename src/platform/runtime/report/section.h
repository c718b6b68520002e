#pragma once
// A report section: printed lines (each a carriage return, its text and a
// line feed) of literals and fields in fixed runs of columns. Text is UTF-8
// and columns are screen cells: a field's text is cut or padded to its
// cells, so that a wide character takes two columns and a combining mark
// none, and text of plain ASCII prints as one byte a column. Printing
// refreshes each field from its source. The page engine counts a section's
// lines by its line feeds, never by looking at the text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/values/numbers.h"

namespace inv::rt {

// A number for a numeric field: exact (scaled by 10^scale) or in real arithmetic.
struct Figure {
  int64_t scaled = 0;
  int scale = 0;
  double real = 0;
  bool is_real = false;

  static Figure exact(int64_t scaled, int scale) { return {scaled, scale, 0, false}; }
  static Figure of(double value) { return {0, 0, value, true}; }
  double value() const;
  // Exact parts add exactly (at the finer scale); a real part makes the sum real.
  Figure& operator+=(const Figure& part);
};

// One item of a printed line, from its column (1 at the left margin): a
// literal text or a field.
struct LineItem {
  enum class Kind : uint8_t { Literal, Text, Number, ShortDate };
  Kind kind = Kind::Literal;
  int col = 1;
  int width = 0;
  std::string literal;
  NumberPicture picture;
  std::function<std::string()> text;
  std::function<Figure()> number;
  std::function<int32_t()> date;
};

LineItem literal(int col, std::string_view text);
LineItem repeated(int col, char c, int count);  // "117 hyphens"
// A text left-aligned, cut or blank-padded to width cells.
LineItem text_field(int col, int width, std::function<std::string()> source);
// Through a number picture ("$10.2"); its width is the picture's.
LineItem number_field(int col, std::string_view picture, std::function<Figure()> source);
// The settings' short date: 8 columns, or 10 with four-digit years.
LineItem short_date_field(int col, std::function<int32_t()> source);

// The items of one line in column order; no items: a blank line.
using Line = std::vector<LineItem>;

class Section {
 public:
  Section() = default;  // prints nothing
  // Each line a carriage return, its text (up to its last item) and a line
  // feed; then `end` (a page footer's form feed and carriage return).
  // Throws std::logic_error when items of a line overlap or are out of order.
  explicit Section(std::vector<Line> lines, std::string_view end = {});
  // A fixed image of no fields (a single carriage return, no line).
  static Section bytes(std::string_view image);

  int line_count() const { return lines_; }
  bool empty() const { return pieces_.empty() || (pieces_.size() == 1 && pieces_.front().before.empty()); }
  // Every field refreshed from its source, and the lines with them.
  const std::string& render() const;

 private:
  // The text up to a field (literals and the blanks between items), then
  // the field; the last piece of a section has no field.
  struct Piece {
    std::string before;
    std::optional<LineItem> field;
  };
  mutable std::string out_;
  std::vector<Piece> pieces_;
  int lines_ = 0;
};

}  // namespace inv::rt
