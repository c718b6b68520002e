// Items listed by type of insurance: every insured item, or the tagged ones.
#include "data/records/inven.h"
#include "reports/layouts/item_parts.h"
#include "reports/layouts/layouts.h"

namespace inv::reports::layouts {

namespace {

// Builds both insurance listings, which differ in procedure name and record order but share
// selection, columns and totals.
ReportDef insured_items(RunState& run, std::string procedure, Order order) {
  const data::InvenRecord& i = data::INV;
  auto v = std::make_shared<ItemValues>();
  ReportDef d = item_listing(run, std::move(procedure), v, DateLabel::UpperWithColon);
  d.order = order;
  // This key keeps the items of one insurance type together, as the break on INSUR below needs.
  d.key = data::InvenRecord::KINSUR;
  // The test is set for either order, so a tagged item with a blank INSUR is left out too and no
  // group has an empty name.
  d.select = [] { return !data::INV.INSUR.blank(); };
  d.body_length = 46;
  d.header = Section(
      title_lines(run, 50, "INVENTORY LISTING BY TYPE OF INSURANCE", 49) +
      std::vector<Line>{{lit(11, "Type of Insurance"), lit(97, "Quantity"), lit(107, "Unit Value"), lit(122, "Value")},
                        {hyphens(11, 116)}});
  // Type fills columns 11 to 35, room 37 to 52 and description 54 to 95, one blank column apart,
  // so none can be widened without moving the next. The insurance name is not repeated here
  // because the group heading shows it.
  d.detail = Section(std::vector<Line>{{text(11, 25, i.TYPE), text(37, 16, i.ROOM), text(54, 42, item_description),
                                        number(99, "#6", i.QTY), number(108, "$9", i.VALUE),
                                        number(118, "$9", [v] { return v->value; })}} +
                     maker_serial_model_lines(70) +
                     std::vector<Line>{{lit(16, "Date"), lit(30, ":"), text(31, 16, [v] { return v->date_label; }),
                                        short_date(48, i.DATE), lit(62, "Invoice :"), text(71, 25, i.INVOICE)},
                                       {lit(16, "Insured Value :"), number(31, "$9", i.INSVALUE), lit(62, "Cost"),
                                        lit(70, ":"), number(71, "$9", [v] { return v->cost; })},
                                       {notes_first_line(16, run)}});
  // The heading gives the name 30 columns, 11 to 40. The subtotal label starts at 31 on a line of
  // its own.
  d.group = item_group(
      run, [] { return data::INV.INSUR.str(); }, 30,
      Section({totals_line(run.group, 31, "Sub Total", 62, "Sub Total Cost", 80, 96),
               insured_line(run.group, 62, "Sub Total Insured", 80),
               {hyphens(11, 116)}}));
  d.closing = Section({totals_line(run.all, 31, "Grand Total", 62, "Total Cost", 80, 96),
                       insured_line(run.all, 62, "Total Insured", 80),
                       {hyphens(11, 116)}});
  d.footer = page_footer({{}, {lit(65, "Page"), page_number(70)}, {}, finishup_line(run)});
  return d;
}

}  // namespace

// Goes through the items by the KINSUR key, where the next one takes the tagged records.
ReportDef ininsr(RunState& run) { return insured_items(run, "ININSR", Order::Key); }
ReportDef invinstr(RunState& run) { return insured_items(run, "INVINSTR", Order::Tags); }

}  // namespace inv::reports::layouts
