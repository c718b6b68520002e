// The tagged businesses, one a page.
#include "data/records/company.h"
#include "reports/layouts/layouts.h"
#include "reports/layouts/layout_parts.h"

namespace inv::reports::layouts {

// The text items hold references to the fields of the global COM record, so they print the
// business in memory when a line is rendered. The notes and code lines refer to run in the same
// way, so run must outlive the returned definition.
ReportDef comrt(RunState& run) {
  const data::CompanyRecord& c = data::COM;
  ReportDef d;
  d.procedure = "COMRT";
  d.file = &data::file::COMPANY;
  d.order = Order::Tags;
  d.notes = NotesOwner{"COMPANY", [] { return data::COM.COMID; }};
  d.warn_no_printer = false;
  d.ask_detail = false;
  d.page_per_record = true;
  d.body_length = 46;
  // The rule covers columns 10 to 126, and 126 is also where PHONE1 ends (113 + 14 - 1).
  d.header = Section(title_lines(run, 60, "BUSINESS LISTING", 48) + std::vector<Line>{{hyphens(10, 117)}});
  d.detail =
      Section({{text(10, 35, c.COMPANY), text(46, 35, c.ADDRESS1), text(102, 10, c.PHONEA), text(113, 14, c.PHONE1)},
               {text(46, 35, c.ADDRESS2), text(102, 10, c.PHONEB), text(113, 14, c.PHONE2)},
               {text(46, 35, c.ADDRESS3)},
               {notes_first_line(46, run)}});
  d.continuation = Section({{notes_line_k(46, run)}});
  d.after_notes = Section({{hyphens(10, 117)}});
  d.closing = Section::bytes("\r");
  d.footer = page_footer({{hyphens(10, 117)}, {}, {lit(64, "Page"), page_number(69)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts
