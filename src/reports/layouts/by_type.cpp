// Every item, grouped by item type.
#include "data/records/inven.h"
#include "platform/runtime/values/strings.h"
#include "reports/layouts/item_parts.h"
#include "reports/layouts/layouts.h"

namespace inv::reports::layouts {

// The location listing with ROOM and TYPE exchanged: the groups break on TYPE, so the detail line
// opens with ROOM instead.
ReportDef intyr(RunState& run) {
  const data::InvenRecord& i = data::INV;
  auto v = std::make_shared<ItemValues>();
  ReportDef d = item_listing(run, "INTYR", v, DateLabel::UpperWithColon);
  d.key = data::InvenRecord::BY_TYPE;
  d.body_length = 46;
  // The title centred where a title of 28 characters from column 55 stands.
  d.header =
      Section(title_lines(run, 59, "LISTING BY ITEM TYPE", 49) +
              std::vector<Line>{{lit(11, "Item Type"), lit(99, "Quantity"), lit(109, "Per Unit"), lit(122, "Value")},
                                {hyphens(11, 116)}});
  // The description is wrapped in a function so that it is read and upper-cased when the line
  // prints. Calling it here would fix the text of the item in memory while the layout is being
  // built. The colons stand at 71, so the date label takes columns 72 to 87.
  d.detail = Section(
      std::vector<Line>{{text(11, 25, i.ROOM), text(37, 42, [] { return rt::upper(item_description()); }),
                         lit(81, "Cost"), lit(88, ":"), number(89, "$9", [v] { return v->cost; }),
                         number(101, "#6", i.QTY), number(108, "$9", i.VALUE),
                         number(118, "$9", [v] { return v->value; })}} +
      maker_serial_model_lines(71) +
      std::vector<Line>{insurance_invoice_line(71),
                        {lit(16, "Insured Value :"), number(31, "$9", i.INSVALUE), lit(62, "Date"), lit(71, ":"),
                         text(72, 16, [v] { return v->date_label; }), lit(89, ":"), short_date(90, i.DATE)},
                        {notes_first_line(16, run)}});
  // The longest label, "Sub Total Insured:", has 18 characters and fills columns 67 to 84, which
  // keeps it clear of the sums at 87. A longer label would need both columns moved.
  d.group = item_group(
      run, [] { return data::INV.TYPE.str(); }, 25,
      Section({totals_line(run.group, 28, "Sub Total", 67, "Sub Total Cost:", 87, 98),
               insured_line(run.group, 67, "Sub Total Insured:", 87),
               {hyphens(11, 116)}}));
  d.closing = Section({totals_line(run.all, 28, "Grand Total", 67, "Total Cost", 87, 98),
                       insured_line(run.all, 67, "Total Insured", 87),
                       {hyphens(11, 115)}});
  d.footer = page_footer({{}, {lit(65, "Page"), page_number(70)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts
