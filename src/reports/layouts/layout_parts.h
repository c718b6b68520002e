#pragma once
// The words the layouts are written in: literals and fields at their columns,
// and the lines several reports share (printer codes, owner and date
// headings, page numbers, notes lines, totals).
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/records/record.h"
#include "platform/runtime/report/section.h"
#include "reports/family/report_def.h"

namespace inv::reports::layouts {

using rt::Line;
using rt::LineItem;
using rt::Section;

inline LineItem lit(int col, std::string_view text) { return rt::literal(col, text); }
inline LineItem hyphens(int col, int count) { return rt::repeated(col, '-', count); }

LineItem text(int col, int width, std::function<std::string()> source);
template <int N>
LineItem text(int col, int width, const rt::Str<N>& field) {
  return rt::text_field(col, width, [&field] { return field.str(); });
}

LineItem number(int col, std::string_view picture, std::function<rt::Figure()> source);
LineItem number(int col, std::string_view picture, const int32_t& field);
template <int N, int D>
LineItem number(int col, std::string_view picture, const rt::Dec<N, D>& field) {
  return rt::number_field(col, picture, [&field] { return rt::Figure::exact(field.scaled, D); });
}
LineItem short_date(int col, const int32_t& field);

// Lines one after another (a section's heading lines, then its own).
std::vector<Line> operator+(std::vector<Line> a, const std::vector<Line>& b);

// Heading lines.
// Printer codes, a blank line, the title, the owner's name, today's date, a blank line.
std::vector<Line> title_lines(const RunState& run, int title_col, std::string_view title, int name_col);
Line printer_codes_line(const RunState& run);  // set-up codes at 1, condensed codes at 68
Line setup_codes_line(const RunState& run);    // set-up codes alone
LineItem owner_name(int col);                  // INC:NAME centred in 40
LineItem todays_date(int col);                 // today as a long date centred in 40
LineItem centred(int col, int width, std::function<std::string()> source);

// Footer lines: the page counter, the finish-up codes; a footer ends with a
// form feed and a carriage return.
LineItem page_number(int col);
Line finishup_line(const RunState& run);
Section page_footer(std::vector<Line> lines);

// Notes: line 1 of the record's notes, and the line a continuation prints.
LineItem notes_first_line(int col, const RunState& run);
LineItem notes_line_k(int col, const RunState& run);
// The break value of the group headed now.
LineItem group_name(int col, int width, const RunState& run);

// Totals kept by the family: the count and sum i.
LineItem count(int col, std::string_view picture, const Totals& totals);
LineItem sum(int col, std::string_view picture, const Totals& totals, std::size_t i);

}  // namespace inv::reports::layouts
