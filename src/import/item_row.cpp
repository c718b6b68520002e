/*
 * Turns one split row into typed item values: the field table is walked in its own order, each
 * mapped cell is parsed by its field's kind, and a refusal becomes a problem instead of stopping
 * the row, so one pass can gather several complaints. Amounts and whole numbers are read in the
 * style held by the rules, which observe_amounts has to fill beforehand.
 */
#include "import/item_row.h"

#include <algorithm>

#include "import/import_text.h"

namespace inv::importing {

namespace {

// Records a failed parse and returns true, so that the caller leaves the field's value at its
// default. The field must be mapped, since front() needs a column.
template <typename T>
bool refused(const Parsed<T>& p, ItemRow& row, const HeaderMapping& mapping, ItemField field) {
  if (p.ok()) return false;
  row.problems.push_back({mapping.columns_of(field).front(), mapping.where(field), p.error});
  return true;
}

}  // namespace

void observe_amounts(const HeaderMapping& mapping, const std::vector<std::string>& row, AmountStyle& style) {
  for (const ItemFieldInfo& f : item_fields())
    if (f.kind == ValueKind::Amount && mapping.has(f.field)) style.observe(mapping.text(f.field, row));
}

ItemRow read_item_row(const HeaderMapping& mapping, const std::vector<std::string>& row, const ValueRules& rules) {
  ItemRow out;
  for (const ItemFieldInfo& f : item_fields()) {
    if (!mapping.has(f.field)) continue;
    const std::string cell = mapping.text(f.field, row);
    FieldValue& v = out.values[field_index(f.field)];
    // Set before parsing: a cell refused below still counts as given.
    v.given = cell.find_first_not_of(" \t\r\n") != std::string::npos;
    switch (f.kind) {
      case ValueKind::Line:
      case ValueKind::Note: {
        auto p = parse_text(cell, static_cast<std::size_t>(f.limit), f.kind == ValueKind::Note);
        if (refused(p, out, mapping, f.field)) break;
        v.text = std::move(p.value.text);
        v.formula = p.value.formula;
        break;
      }
      case ValueKind::Date: {
        auto p = parse_import_date(cell, rules.date_order, rules.today);
        if (!refused(p, out, mapping, f.field)) v.number = p.value;
        break;
      }
      case ValueKind::Amount: {
        auto p = parse_amount(cell, rules.amounts, static_cast<int>(f.limit), f.decimals);
        if (!refused(p, out, mapping, f.field)) v.number = p.value;
        break;
      }
      case ValueKind::Whole: {
        auto p = parse_whole(cell, rules.amounts, f.limit);
        if (!refused(p, out, mapping, f.field)) v.number = p.value;
        break;
      }
    }
  }
  // A description refused above is given, so it gets no second problem here.
  if (mapping.has(ItemField::Description) && !out[ItemField::Description].given)
    out.problems.push_back({mapping.columns_of(ItemField::Description).front(), mapping.where(ItemField::Description),
                            "the item has no description"});
  // Problems were added in field-table order; those of the same column keep it.
  std::stable_sort(out.problems.begin(), out.problems.end(),
                   [](const RowProblem& a, const RowProblem& b) { return a.column < b.column; });
  return out;
}

}  // namespace inv::importing
