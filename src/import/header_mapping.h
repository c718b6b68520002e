#pragma once
// Which column of a file fills which item field: decided from the header by
// the names in header_names.h, with the user's COLUMN=FIELD choices first.
// A single-valued field takes the column that names it most strongly; a
// weaker claimant falls back to its second field or is reported as not
// taken, as is every column no name is known for. Not an error: only a
// wrong COLUMN=FIELD and a file without a description column stop an import.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/item_fields.h"
#include "import/parsed.h"

namespace inv::importing {

struct ColumnOverride {
  std::string column;              // a header name (compared normalised)
  std::optional<ItemField> field;  // empty: the column is left out
};

// "COLUMN=FIELD" as given after --map. FIELD is a field's name, its record
// field's name or any header name for it ("manufacturer"); "none" leaves
// the column out. The last '=' separates, so a column's name may hold one.
Parsed<ColumnOverride> parse_override(std::string_view text);

// The field a name given by the user stands for.
std::optional<ItemField> field_named(std::string_view name);

struct ColumnUse {
  std::string header;  // as the file writes it
  std::optional<ItemField> field;
  std::string label;      // introduces the value in a note of several columns
  std::string not_taken;  // why the column fills no field (empty when it does)
};

class HeaderMapping {
 public:
  std::string peer;  // the program whose export this is, or empty
  std::vector<ColumnUse> columns;
  std::vector<std::string> errors;  // what stops the import

  bool ok() const { return errors.empty(); }
  const std::vector<std::size_t>& columns_of(ItemField field) const;
  bool has(ItemField field) const { return !columns_of(field).empty(); }
  // "column 3 (Price)"; for the note, its columns joined by ", ".
  std::string where(ItemField field) const;
  std::string where(std::size_t column) const;
  // The text a row gives the field: its column's cell; for the note, each
  // non-empty cell of its columns on a line of its own, the columns that
  // are the note itself first, the others after "label: ".
  std::string text(ItemField field, const std::vector<std::string>& row) const;

 private:
  friend HeaderMapping map_header(const std::vector<std::string>&, const std::vector<ColumnOverride>&);
  std::array<std::vector<std::size_t>, ITEM_FIELD_COUNT> by_field_;
};

HeaderMapping map_header(const std::vector<std::string>& header, const std::vector<ColumnOverride>& overrides = {});

}  // namespace inv::importing
