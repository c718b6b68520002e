#pragma once
// What the item reports share: the values computed per item, their totals,
// the item's notes and the detail and total lines they lay out alike.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/layouts/layout_parts.h"

namespace inv::reports::layouts {

struct ItemValues {
  rt::Figure cost, value;  // extended: quantity times the unit's
  std::string date_label;
};

enum class DateLabel : uint8_t {
  UpperWithColon,  // INV:DATEDESC upper-cased, trailing blanks removed, ":" after it
  Upper,           // upper-cased
  Clipped,         // trailing blanks removed
};

std::function<void()> compute_item(std::shared_ptr<ItemValues> values, DateLabel label);

// The totals: extended cost, quantity, extended value, insured value.
enum ItemSum : std::size_t { COST, QTY, VALUE, INSURED };
std::vector<std::function<rt::Figure()>> item_sums(std::shared_ptr<ItemValues> values);

std::string item_description();  // INV:DESCRIP

// What every item listing declares alike: the items, their values and notes,
// the totals, the notes lines from column 16 and a blank line after notes.
ReportDef item_listing(const RunState& run, std::string procedure, std::shared_ptr<ItemValues> values, DateLabel label);
// Groups headed by the break value upper-cased at column 11.
Group item_group(const RunState& run, std::function<std::string()> field, int width, Section subtotal);

// Detail lines 2 to 4: maker and source, serial number and bank, model and
// check, with the right-hand colons at `colon`.
std::vector<Line> maker_serial_model_lines(int colon);
// "Insurance" and "Invoice" (detail line 5 of the location, type and selected-item listings).
Line insurance_invoice_line(int colon);

// The first total line: label, item count at 43, "Items", the cost label,
// the cost sum ($10), the quantity sum (#9) and the value sum ($10 at 117).
Line totals_line(const Totals& t, int label_col, std::string_view label, int cost_label_col,
                 std::string_view cost_label, int cost_col, int qty_col);
// The second: the insured value's label and sum ($10).
Line insured_line(const Totals& t, int label_col, std::string_view label, int col);

}  // namespace inv::reports::layouts
