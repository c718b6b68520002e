// The tagged items, grouped by item type.
#include "data/records/inven.h"
#include "reports/layouts/item_parts.h"
#include "reports/layouts/layouts.h"

namespace inv::reports::layouts {

ReportDef invtr(RunState& run) {
  const data::InvenRecord& i = data::INV;
  // The cost, value and date label of the current item, shared with item_listing, which gets the
  // same pointer. The lambdas below hold copies of the pointer, so the figures outlive this
  // function and are read when a line is printed, not when the layout is built.
  auto v = std::make_shared<ItemValues>();
  // Starts from the definition common to the item listings. The assignments that follow set this
  // report's own order, lines and groups, so they have to come after this call.
  ReportDef d = item_listing(run, "INVTR", v, DateLabel::Clipped);
  d.order = Order::Tags;
  d.body_length = 45;
  d.header = Section(title_lines(run, 54, "SELECTED PROPERTY ITEM LISTING", 49) +
                     std::vector<Line>{{lit(11, "Type/Location"), lit(28, "Item Information"),
                                        lit(98, "Quantity Value/Unit"), lit(122, "Value")},
                                       {hyphens(11, 116)}});
  d.detail =
      Section(std::vector<Line>{{text(11, 25, i.ROOM), text(37, 42, item_description), lit(81, "Cost"), lit(88, ":"),
                                 number(89, "$9", [v] { return v->cost; }), number(101, "#6", i.QTY),
                                 number(108, "$9", i.VALUE), number(118, "$9", [v] { return v->value; })}} +
              maker_serial_model_lines(72) +
              std::vector<Line>{insurance_invoice_line(72),
                                {lit(16, "Insured Value :"), number(31, "$9", i.INSVALUE), lit(62, "Date"),
                                 lit(72, ":"), text(73, 16, [v] { return v->date_label; }), short_date(90, i.DATE)},
                                {notes_first_line(16, run)}});
  // The lambda gives the type of the item in data::INV at the moment it is called. The subtotals
  // take their figures from run.group, the closing lines from run.all.
  d.group = item_group(
      run, [] { return data::INV.TYPE.str(); }, 25,
      Section({totals_line(run.group, 31, "Sub Total", 67, "Sub Total Cost", 86, 98),
               insured_line(run.group, 67, "Sub Total Insured", 86),
               {}}));
  d.closing = Section({totals_line(run.all, 31, "Grand Total", 71, "Total Cost", 86, 98),
                       insured_line(run.all, 71, "Total Insured", 86)});
  d.footer = page_footer({{hyphens(11, 116)}, {}, {lit(65, "Page"), page_number(70)}, {}, finishup_line(run)});
  return d;
}

}  // namespace inv::reports::layouts
