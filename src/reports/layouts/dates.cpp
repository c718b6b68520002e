// The tagged dated tasks of the item in memory, one a page.
#include "data/records/dates.h"
#include "data/records/inven.h"
#include "reports/layouts/item_parts.h"
#include "reports/layouts/layouts.h"

namespace inv::reports::layouts {

// The heading describes the item in INV while the lines come from DAT, so the item must be in
// memory before the run starts.
ReportDef datrt(RunState& run) {
  const data::DatesRecord& t = data::DAT;
  ReportDef d;
  d.procedure = "DATRT";
  d.file = &data::file::DATES;
  d.order = Order::Tags;
  // The tasks of an item share one note.
  d.notes = NotesOwner{"DATES", [] { return data::DAT.INVID; }};
  // With one note for the item, the page of each task that has it repeats the same text.
  d.page_per_record = true;
  d.body_length = 44;
  d.header = Section({setup_codes_line(run),
                      {},
                      {lit(63, "DATE LISTING")},
                      {centred(49, 42, item_description)},
                      {todays_date(49)},
                      {},
                      {lit(10, "Date")},
                      {hyphens(10, 117)},
                      {}});
  // The task fills columns 44 to 63 and the description 65 to 124, inside the rule that ends at
  // 126. The notes start at 44, under the task.
  d.detail = Section(
      {{short_date(31, t.ITEMDATE), text(44, 20, t.TASK), text(65, 60, t.DESCRIPTION)}, {notes_first_line(44, run)}});
  d.continuation = Section({{notes_line_k(44, run)}});
  d.after_notes = Section({Line{}});
  d.closing = Section::bytes("\r");
  d.footer = page_footer({{hyphens(10, 117)}, {}, {lit(65, "Page"), page_number(70)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts
