#include "platform/runtime/records/sqlite/added_columns.h"

#include <algorithm>

#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/schema.h"

namespace inv::rt {

namespace {

int column_names(sqlite3* db, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(db, "SELECT name FROM pragma_table_info(?1)", names, table);
}

// The fields the table lacks: a run at the end of the layout, none of them a
// key part; empty when there is none or the table lacks something else.
std::vector<int> trailing_missing(const FileDef& def, const std::vector<std::string>& names) {
  auto has = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  const int count = static_cast<int>(def.fields.size());
  int first = count;
  while (first > 0 && !has(def.fields[static_cast<std::size_t>(first - 1)].name)) --first;
  for (int f = 0; f < first; ++f)
    if (!has(def.fields[static_cast<std::size_t>(f)].name)) return {};
  std::vector<int> missing;
  for (int f = first; f < count; ++f) {
    for (const KeyDef& k : def.keys)
      if (std::find(k.parts.begin(), k.parts.end(), f) != k.parts.end()) return {};
    missing.push_back(f);
  }
  return missing;
}

}  // namespace

Failure add_missing_columns(Database& db, const FileDef& def, bool& added) {
  added = false;
  std::vector<std::string> names;
  if (int rc = column_names(db.handle(), def.label, names); rc != SQLITE_OK) return db.failure(rc);
  std::vector<int> missing = trailing_missing(def, names);
  if (missing.empty()) return {};
  const Schema schema(def);
  if (databases_read_only()) {
    // Read from the view, which the unqualified name finds first.
    std::string sql = "CREATE TEMP VIEW IF NOT EXISTS " + quoted(def.label) + " AS SELECT *";
    for (int f : missing) sql += ", " + schema.default_value(f) + " AS " + quoted(def.fields[static_cast<std::size_t>(f)].name);
    sql += " FROM main." + quoted(def.label);
    if (int rc = db.exec(sql.c_str()); rc != SQLITE_OK) return db.failure(rc);
    added = true;
    return {};
  }
  if (Failure f = db.begin_write(); f.code) return f;
  // Another copy of the program may have added them meanwhile.
  int rc = column_names(db.handle(), def.label, names);
  if (rc == SQLITE_OK) missing = trailing_missing(def, names);
  for (std::size_t i = 0; rc == SQLITE_OK && i < missing.size(); ++i) rc = db.exec(schema.add_column_sql(missing[i]).c_str());
  Failure f = rc == SQLITE_OK ? Failure{} : db.failure(rc);
  Failure end = db.end_write(f.code == 0);
  if (f.code) return f;
  if (end.code) return end;
  added = true;
  return {};
}

}  // namespace inv::rt
