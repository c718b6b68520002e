#pragma once
// The fields of an item a file can fill, with the kind of value each holds
// and its limit (the item record's field sizes).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace inv::importing {

enum class ItemField {
  Description,
  Location,
  Type,
  DateFor,  // what the date stands for ("Purchase")
  Date,
  Quantity,
  Value,
  Cost,
  Maker,
  Serial,
  Model,
  Source,
  Bank,
  Check,
  Invoice,
  Policy,
  InsuredValue,
  Notes,
};
constexpr std::size_t ITEM_FIELD_COUNT = 18;

enum class ValueKind {
  Line,  // one line of text of at most `limit` characters
  Note,  // text of several lines, at most `limit` characters
  Date,
  Amount,  // `limit` digits, `decimals` of them after the point
  Whole,   // a whole number from 0 to `limit`
};

struct ItemFieldInfo {
  ItemField field;
  std::string_view name;    // as --map names it
  std::string_view record;  // the item record's field it fills
  ValueKind kind;
  int64_t limit;
  int decimals = 0;
  bool single = true;  // one column at the most; a note gathers several
};

const std::array<ItemFieldInfo, ITEM_FIELD_COUNT>& item_fields();
const ItemFieldInfo& field_info(ItemField field);
std::size_t field_index(ItemField field);

}  // namespace inv::importing
