/*
 * Turns columns, widths and value sources into line items that fetch their values when a line
 * prints, not when the layout is built. The sources hold references to the run, its totals and
 * record fields, so these must outlive the layout. For the same reason the run's codes, notes and
 * group value have to be set before a section that shows them is printed.
 */
#include "reports/layouts/layout_parts.h"

#include "data/records/invcfg.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports::layouts {

LineItem text(int col, int width, std::function<std::string()> source) {
  return rt::text_field(col, width, std::move(source));
}

LineItem number(int col, std::string_view picture, std::function<rt::Figure()> source) {
  return rt::number_field(col, picture, std::move(source));
}

// The field is held by reference, so pass a lasting record field; a temporary would be gone by the
// time the line prints.
LineItem number(int col, std::string_view picture, const int32_t& field) {
  return rt::number_field(col, picture, [&field] { return rt::Figure::exact(field, 0); });
}

LineItem short_date(int col, const int32_t& field) {
  return rt::short_date_field(col, [&field] { return field; });
}

// The left list is taken by value and extended, so the caller's own list stays unchanged.
std::vector<Line> operator+(std::vector<Line> a, const std::vector<Line>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Line> title_lines(const RunState& run, int title_col, std::string_view title, int name_col) {
  return {printer_codes_line(run), {}, {lit(title_col, title)}, {owner_name(name_col)}, {todays_date(name_col)}, {}};
}

Line printer_codes_line(const RunState& run) {
  // The first field ends at column 66, leaving 67 blank before the condensed codes.
  return {text(1, 66, [&run] { return run.setup; }), text(68, 66, [&run] { return run.condense; })};
}

Line setup_codes_line(const RunState& run) {
  return {text(1, 66, [&run] { return run.setup; })};
}

LineItem centred(int col, int width, std::function<std::string()> source) {
  return text(col, width, [width, source = std::move(source)] { return rt::centre(source(), width); });
}

LineItem owner_name(int col) {
  return centred(col, 40, [] { return data::INC.NAME.str(); });
}

LineItem todays_date(int col) {
  // The clock is read at each printing, so headings printed after midnight carry the new date.
  return centred(col, 40, [] { return rt::format_long_date(rt::clock().today()); });
}

LineItem page_number(int col) {
  return number(col, "#3", [] { return rt::Figure::exact(data::G.PAGECOUNT, 0); });
}

Line finishup_line(const RunState& run) {
  return {text(1, 66, [&run] { return run.finishup; })};
}

Section page_footer(std::vector<Line> lines) { return Section(std::move(lines), "\f\r"); }

LineItem notes_first_line(int col, const RunState& run) {
  return text(col, data::NotesRecord::LINE_LENGTH, [&run] { return notes_line(run.notes, 1); });
}

LineItem notes_line_k(int col, const RunState& run) {
  return text(col, data::NotesRecord::LINE_LENGTH, [&run] { return run.continuation; });
}

LineItem group_name(int col, int width, const RunState& run) {
  return text(col, width, [&run] { return run.group_value; });
}

LineItem count(int col, std::string_view picture, const Totals& totals) {
  return number(col, picture, [&totals] { return rt::Figure::exact(totals.count, 0); });
}

LineItem sum(int col, std::string_view picture, const Totals& totals, std::size_t i) {
  // The index must be below the number of sums the definition declares.
  return number(col, picture, [&totals, i] { return totals.sums[i]; });
}

}  // namespace inv::reports::layouts
