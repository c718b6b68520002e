#pragma once
// One row of a file read into an item's values by the header mapping and
// the value rules: every cell checked, every problem named with its column,
// so that a whole file can be judged before anything is written.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/amounts.h"
#include "import/header_mapping.h"
#include "import/import_dates.h"
#include "import/item_fields.h"

namespace inv::importing {

struct ValueRules {
  DateOrder date_order = DateOrder::MonthDayYear;
  int32_t today = 0;    // day number, for two-digit years
  AmountStyle amounts;  // what the file's amounts show (observe_amounts)
};

struct FieldValue {
  bool given = false;    // a column fills the field and the row's cell is not empty
  std::string text;      // a text field's value
  int64_t number = 0;    // a date's day number, a whole number, an amount scaled by 10^decimals
  bool formula = false;  // text a spreadsheet would run (import_text.h)
};

struct RowProblem {
  std::size_t column;  // from 0; the problems of a row come in column order
  std::string where;   // "column 5 (Purchase Date)"
  std::string reason;
};

struct ItemRow {
  std::array<FieldValue, ITEM_FIELD_COUNT> values;
  std::vector<RowProblem> problems;

  bool ok() const { return problems.empty(); }
  const FieldValue& operator[](ItemField field) const { return values[field_index(field)]; }
};

// Adds what a row's amounts show to the style; run over every row first.
void observe_amounts(const HeaderMapping& mapping, const std::vector<std::string>& row, AmountStyle& style);

// A row without a description is refused: an item is known by it.
ItemRow read_item_row(const HeaderMapping& mapping, const std::vector<std::string>& row, const ValueRules& rules);

}  // namespace inv::importing
