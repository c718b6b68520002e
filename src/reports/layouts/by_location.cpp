// Every item, grouped by location.
#include "data/records/inven.h"
#include "reports/layouts/item_parts.h"
#include "reports/layouts/layouts.h"

namespace inv::reports::layouts {

ReportDef inrmr(RunState& run) {
  const data::InvenRecord& i = data::INV;
  // One set of values serves the compute step, the sums and the detail line. The shared pointer
  // keeps it alive inside the returned definition after this function ends.
  auto v = std::make_shared<ItemValues>();
  ReportDef d = item_listing(run, "INRMR", v, DateLabel::Upper);
  // Reading by location keeps the items of a room together, as the break on ROOM below needs.
  d.key = data::InvenRecord::BY_LOCATION;
  d.body_length = 45;
  d.header =
      Section(title_lines(run, 59, "LISTING BY LOCATION", 49) +
              std::vector<Line>{{lit(11, "Location"), lit(99, "Quantity"), lit(109, "Per Unit"), lit(122, "Value")},
                                {hyphens(11, 116)}});
  // The 72 given to the shared lines is the colon column, and their values start at 73. The date
  // line sets its own colon at 72 and its label at 73, so these numbers must change together.
  d.detail = Section(
      std::vector<Line>{{text(11, 25, i.TYPE), text(37, 42, item_description), lit(81, "Cost :"),
                         number(87, "$11", [v] { return v->cost; }), number(101, "#6", i.QTY),
                         number(108, "$9", i.VALUE), number(118, "$9", [v] { return v->value; })}} +
      maker_serial_model_lines(72) +
      std::vector<Line>{insurance_invoice_line(72),
                        {lit(16, "Insured Value :"), number(31, "$9", i.INSVALUE), lit(62, "Date"), lit(72, ":"),
                         text(73, 15, [v] { return v->date_label; }), lit(89, ":"), short_date(90, i.DATE)},
                        {notes_first_line(16, run)}});
  // Subtotals read run.group and the closing section reads run.all.
  d.group = item_group(
      run, [] { return data::INV.ROOM.str(); }, 25,
      Section({totals_line(run.group, 28, "Sub Total", 66, "Sub Total Cost:", 86, 98),
               insured_line(run.group, 66, "Sub Total Insured:", 86),
               {hyphens(11, 116)}}));
  d.closing = Section({totals_line(run.all, 28, "Grand Totals", 66, "Total Cost", 86, 98),
                       insured_line(run.all, 66, "Total Insured", 86)});
  d.footer = page_footer({{hyphens(11, 116)}, {}, {lit(65, "Page"), page_number(70)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts
