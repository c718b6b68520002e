/*
 * Compares a table's columns with its layout and supplies the fields missing at the end, either by
 * altering the table or, when databases are only read, through a temporary view. The check runs
 * once without a lock, so a complete table costs no write, and again under the write lock before
 * anything is altered.
 */
#include "platform/runtime/records/sqlite/added_columns.h"

#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/schema.h"

namespace inv::rt {

namespace {

int column_names(sqlite3* db, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(db, "SELECT name FROM pragma_table_info(?1)", names, table);
}

}  // namespace

Failure add_missing_columns(Database& db, const FileDef& def, bool& added) {
  added = false;
  std::vector<std::string> names;
  if (int rc = column_names(db.handle(), def.label, names); rc != SQLITE_OK) return db.failure(rc);
  const Schema schema(def);
  std::vector<int> missing = TableShape(def).missing_trailing_fields(names);
  if (missing.empty()) return {};
  if (databases_read_only()) {
    // Read from the view, which the unqualified name finds first.
    std::string sql = "CREATE TEMP VIEW IF NOT EXISTS " + quoted(def.label) + " AS SELECT *";
    for (int f : missing) sql += ", " + schema.default_value(f) + " AS " + quoted(def.fields[static_cast<std::size_t>(f)].name);
    // The main. prefix reaches the stored table; without it the name would mean the view itself, a
    // circular definition.
    sql += " FROM main." + quoted(def.label);
    if (int rc = db.exec(sql.c_str()); rc != SQLITE_OK) return db.failure(rc);
    added = true;
    return {};
  }
  if (Failure f = db.begin_write(); f.code) return f;
  // Another copy of the program may have added them meanwhile.
  int rc = column_names(db.handle(), def.label, names);
  // If the other copy added them all, this list is now empty, the loop runs no statement, and
  // added still becomes true.
  if (rc == SQLITE_OK) missing = TableShape(def).missing_trailing_fields(names);
  for (std::size_t i = 0; rc == SQLITE_OK && i < missing.size(); ++i) rc = db.exec(schema.add_column_sql(missing[i]).c_str());
  Failure f = rc == SQLITE_OK ? Failure{} : db.failure(rc);
  // A failed ALTER rolls back the columns added before it, unless a transaction scope is open:
  // end_write then does nothing and the outcome is left to the scope. The first failure is the one
  // reported.
  Failure end = db.end_write(f.code == 0);
  if (f.code) return f;
  if (end.code) return end;
  added = true;
  return {};
}

}  // namespace inv::rt
