/*
 * Supplies the values, sums and lines that the item listings share. The function from compute_item
 * fills an ItemValues from the item in memory, and the sums and detail lines read it back, so it
 * must run for an item before either of them. item_listing joins these pieces in a partly filled
 * definition, which each layout completes with its own columns, groups and footer.
 */
#include "reports/layouts/item_parts.h"

#include "data/records/inven.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports::layouts {

namespace {

// Quantity times a unit amount, exact while 64 bits hold it.
rt::Figure extended(int32_t quantity, const rt::Dec<11, 2>& unit) {
  // The unit amount is held in hundredths, so 3 times 12.50 is 3 times 1250 = 3750, shown as 37.50
  // with two decimals.
  int64_t product = 0;
  // A product too large for 64 bits is worked out again in floating point, which may lose the last
  // digits but does not wrap round.
  if (__builtin_mul_overflow(static_cast<int64_t>(quantity), unit.scaled, &product))
    return rt::Figure::of(static_cast<double>(quantity) * unit.value());
  return rt::Figure::exact(product, 2);
}

}  // namespace

// The returned function holds its own share of the values, so they last as long as the definition
// that runs it.
std::function<void()> compute_item(std::shared_ptr<ItemValues> values, DateLabel label) {
  return [values, label] {
    const data::InvenRecord& i = data::INV;
    values->cost = extended(i.QTY, i.COST);
    values->value = extended(i.QTY, i.VALUE);
    switch (label) {
      case DateLabel::UpperWithColon:
        // "Bought" with trailing blanks becomes "BOUGHT:", and a blank DATEDESC gives a lone
        // colon.
        values->date_label = rt::upper(i.DATEDESC.clip()) + ":";
        break;
      case DateLabel::Upper:
        values->date_label = rt::upper(i.DATEDESC.str());
        break;
      case DateLabel::Clipped:
        values->date_label = i.DATEDESC.clip();
        break;
    }
  };
}

// The order must match ItemSum, because the total lines pick sums by position. The insured value
// is added as it stands in the record, not multiplied by quantity.
std::vector<std::function<rt::Figure()>> item_sums(std::shared_ptr<ItemValues> values) {
  return {[values] { return values->cost; }, [] { return rt::Figure::exact(data::INV.QTY, 0); },
          [values] { return values->value; }, [] { return rt::Figure::exact(data::INV.INSVALUE.scaled, 2); }};
}

std::string item_description() { return data::INV.DESCRIP(); }

ReportDef item_listing(const RunState& run, std::string procedure, std::shared_ptr<ItemValues> values,
                       DateLabel label) {
  ReportDef d;
  d.procedure = std::move(procedure);
  d.file = &data::file::INVEN;
  d.compute = compute_item(values, label);
  d.notes = NotesOwner{"INVEN", [] { return data::INV.INVID; }};
  d.sums = item_sums(values);
  d.continuation = Section({{notes_line_k(16, run)}});
  d.after_notes = Section({Line{}});
  return d;
}

// The group has no notes of its own, so the notes owner and the two sections between heading and
// subtotal stay empty.
Group item_group(const RunState& run, std::function<std::string()> field, int width, Section subtotal) {
  return Group{std::move(field), std::nullopt, Section({{group_name(11, width, run)}}), {}, {}, std::move(subtotal)};
}

// Values start right after the colon: with 72, the source fills columns 73 to 107.
std::vector<Line> maker_serial_model_lines(int colon) {
  const data::InvenRecord& i = data::INV;
  return {{lit(16, "Manufacturer"), lit(30, ":"), text(31, 30, i.MAKER), lit(62, "Source"), lit(colon, ":"),
           text(colon + 1, 35, i.SELLOR)},
          {lit(16, "Serial Number :"), text(31, 25, i.SERIAL), lit(62, "Bank"), lit(colon, ":"),
           text(colon + 1, 25, i.BANK)},
          {lit(16, "Model"), lit(30, ":"), text(31, 25, i.MODEL), lit(62, "Check"), lit(colon, ":"),
           number(colon + 1, "#7", i.CHECK)}};
}

Line insurance_invoice_line(int colon) {
  const data::InvenRecord& i = data::INV;
  return {lit(16, "Insurance"), lit(30, ":"),    text(31, 30, i.INSUR),
          lit(62, "Invoice"),   lit(colon, ":"), text(colon + 1, 25, i.INVOICE)};
}

// The totals must have been gathered with item_sums, or COST, QTY and VALUE would pick the wrong
// sums.
Line totals_line(const Totals& t, int label_col, std::string_view label, int cost_label_col,
                 std::string_view cost_label, int cost_col, int qty_col) {
  return {lit(label_col, label),
          count(43, "#7", t),
          lit(51, "Items"),
          lit(cost_label_col, cost_label),
          sum(cost_col, "$10", t, COST),
          sum(qty_col, "#9", t, QTY),
          sum(117, "$10", t, VALUE)};
}

Line insured_line(const Totals& t, int label_col, std::string_view label, int col) {
  return {lit(label_col, label), sum(col, "$10", t, INSURED)};
}

}  // namespace inv::reports::layouts
