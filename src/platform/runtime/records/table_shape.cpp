/*
 * Derives the column names, index names and key orders of a table from its file definition. The
 * definition is held by reference and must outlive the shape. The constructor checks the key parts
 * and collects the string ones once; the other methods work from the definition at each call, and
 * their field and key arguments must be valid indexes into it.
 */
#include "platform/runtime/records/table_shape.h"

#include <algorithm>
#include <stdexcept>

namespace inv::rt {

TableShape::TableShape(const FileDef& def) : def_(def) {
  for (const KeyDef& k : def.keys)
    for (int f : k.parts) {
      FieldType t = def.fields.at(static_cast<std::size_t>(f)).type;
      if (t == FieldType::Real || t == FieldType::Memo)
        throw std::logic_error(def.label + "." + k.name + ": a key part must be a string or an integer");
      // A field used by several keys is listed once, in order of first use: string parts (3, 1)
      // and (1, 2) give 3, 1, 2.
      if (t == FieldType::String && std::find(normalised_.begin(), normalised_.end(), f) == normalised_.end())
        normalised_.push_back(f);
    }
}

std::string TableShape::field_column(int field) const { return def_.fields[static_cast<std::size_t>(field)].name; }

std::string TableShape::normalised_column(int field) const { return "K_" + field_column(field); }

std::string TableShape::compared_column(int field) const {
  return def_.fields[static_cast<std::size_t>(field)].type == FieldType::String ? normalised_column(field)
                                                                                : field_column(field);
}

std::string TableShape::index_name(int key) const {
  return def_.label + "." + def_.keys[static_cast<std::size_t>(key)].name;
}

bool TableShape::unique(int key) const { return def_.keys[static_cast<std::size_t>(key)].unique; }

bool TableShape::leaves_out_blank(int key) const { return !def_.keys[static_cast<std::size_t>(key)].keep_blank; }

std::vector<std::string> TableShape::order_columns(int key) const {
  std::vector<std::string> cols;
  for (int f : def_.keys[static_cast<std::size_t>(key)].parts) cols.push_back(compared_column(f));
  // Records with equal keys need this last column to have a fixed order among themselves.
  if (!unique(key)) cols.emplace_back(ORDER);
  return cols;
}

std::vector<int> TableShape::missing_trailing_fields(const std::vector<std::string>& names) const {
  auto has = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  const int count = static_cast<int>(def_.fields.size());
  // With fields A, B, C, D and names A, B, first falls from 4 to 2 and the run is C, D. With names
  // A, C it stops at 3, and the missing B then gives an empty result.
  int first = count;
  while (first > 0 && !has(def_.fields[static_cast<std::size_t>(first - 1)].name)) --first;
  for (int f = 0; f < first; ++f)
    if (!has(def_.fields[static_cast<std::size_t>(f)].name)) return {};
  std::vector<int> missing;
  for (int f = first; f < count; ++f) {
    for (const KeyDef& k : def_.keys)
      if (std::find(k.parts.begin(), k.parts.end(), f) != k.parts.end()) return {};
    missing.push_back(f);
  }
  return missing;
}

std::vector<int> TableShape::walk_part_columns(int key, const std::vector<int>& fields) const {
  std::vector<int> out;
  int strings = 0;
  for (int f : def_.keys[static_cast<std::size_t>(key)].parts) {
    if (def_.fields[static_cast<std::size_t>(f)].type == FieldType::String) {
      // Column 0 is the record pointer. With fields {0, 2, 4} and parts string, integer field 2,
      // string, the strings land on 4 and 5, after the three fields, and the integer on 2. An
      // integer part must be among fields, or the position found would be that of another column.
      out.push_back(1 + static_cast<int>(fields.size()) + strings++);
    } else {
      auto at = std::find(fields.begin(), fields.end(), f);
      out.push_back(1 + static_cast<int>(at - fields.begin()));
    }
  }
  return out;
}

}  // namespace inv::rt
