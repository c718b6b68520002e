#include "platform/runtime/records/sqlite/text_columns.h"

#include <vector>

#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/schema.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::sqlite {

namespace {

// The columns of a table of records that hold text (the fields and the
// memos; the key columns are BLOBs). A table without records (file contents
// by their digest) holds none a user wrote.
int text_columns(sqlite3* db, const std::string& table, std::vector<std::string>& columns) {
  return text_rows(db,
                   "SELECT name FROM pragma_table_info(?1) WHERE upper(type) = 'TEXT' AND "
                   "EXISTS (SELECT 1 FROM pragma_table_info(?1) WHERE name = 'RECNO') ORDER BY cid",
                   columns, table);
}

int each_bad_text(sqlite3* db, const std::string& table, const std::vector<std::string>& columns,
                  const std::function<void(const std::string&)>& report) {
  std::string sql = "SELECT RECNO";
  for (const std::string& c : columns) sql += ", " + quoted(c);
  sql += " FROM " + quoted(table) + " ORDER BY RECNO";
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int c = static_cast<int>(i) + 1;
      // The bytes as stored: SQLite gives a TEXT value of a UTF-8 database as it is.
      const char* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
      const std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
      const std::size_t bad = text::first_invalid(text);
      if (bad != text::NONE)
        report(table + " record " + std::to_string(sqlite3_column_int64(s, 0)) + ": " + columns[i] +
               " is not UTF-8 from byte " + std::to_string(bad + 1));
    }
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

Failure each_text_problem(const std::string& path, const std::function<void(const std::string&)>& report) {
  return read_each_table(path, [&](sqlite3* db, const std::string& table) {
    std::vector<std::string> columns;
    int rc = text_columns(db, table, columns);
    if (rc == SQLITE_OK && !columns.empty()) rc = each_bad_text(db, table, columns, report);
    return rc;
  });
}

}  // namespace inv::rt::sqlite
