/*
 * Answers questions about a database from SQLite's own catalog and guards it by its application
 * id. The table and index lookups go through text_rows on the caller's connection, while
 * read_each_table opens and closes one of its own. check_ours only reads the id; mark_ours writes
 * it.
 */
#include "platform/runtime/records/sqlite/catalog.h"

#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/errors.h"
#include "platform/runtime/records/sqlite/key_version.h"
#include "platform/runtime/records/sqlite/find_index.h"

namespace inv::rt {

// Appends to rows without clearing them, so callers that reuse a vector clear it first. A NULL
// becomes an empty string, and after a failure the rows read so far remain.
int text_rows(sqlite3* db, const std::string& sql, std::vector<std::string>& rows, const std::string& bind) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  if (rc == SQLITE_OK && !bind.empty()) sqlite3_bind_text(s, 1, bind.c_str(), -1, SQLITE_TRANSIENT);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    // Turns SQLITE_ROW back into SQLITE_OK, which the loop condition needs to take another step.
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int program_tables(sqlite3* db, std::vector<std::string>& names) {
  return text_rows(db,
                   std::string("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name <> ?1 AND ") +
                       NOT_FIND_INDEX_TABLE + " ORDER BY name",
                   names, FACTS_TABLE);
}

Failure read_each_table(const std::string& path, const std::function<int(sqlite3*, const std::string&)>& visit) {
  sqlite3* db = nullptr;
  if (int rc = open_for_reading(path, &db); rc != SQLITE_OK) {
    // The failure is mapped before the close because it needs the connection, which SQLite usually
    // hands back even when opening fails.
    Failure f = map_sqlite(rc, db, path);
    sqlite3_close(db);
    return f;
  }
  std::vector<std::string> tables;
  // Holds one snapshot from the list of tables to the last visit, so a commit by another
  // connection cannot show some tables older than others.
  int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = program_tables(db, tables);
  // Anything but SQLITE_OK from visit stops the loop and is mapped as a failure, so a visit that
  // steps a statement to its end must turn SQLITE_DONE into SQLITE_OK.
  for (std::size_t i = 0; i < tables.size() && rc == SQLITE_OK; ++i) rc = visit(db, tables[i]);
  Failure f = rc == SQLITE_OK ? Failure{} : map_sqlite(rc, db, path);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return f;
}

int tables_named(sqlite3* db, const std::string& name) {
  std::vector<std::string> names;
  int rc = name.empty() ? program_tables(db, names)
                        : text_rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1", names, name);
  return rc == SQLITE_OK ? static_cast<int>(names.size()) : -1;
}

int index_names(sqlite3* db, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", names, table);
}

// Sorted by seqno, the column's place within the index, so the result can be compared with a key's
// parts in order.
int index_columns(sqlite3* db, const std::string& index, std::vector<std::string>& columns) {
  columns.clear();
  return text_rows(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", columns, index);
}

// A database that is not the program's is refused before anything (the
// journal mode above all) is written into it. One statement, so one
// snapshot: another copy creating the first table meanwhile is seen with its
// mark or not at all.
Failure check_ours(sqlite3* db, const std::string& path) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT (SELECT count(*) FROM sqlite_master), (SELECT application_id FROM pragma_application_id)", -1, &s,
      nullptr);
  // -1 means no row was read; a real count is 0 or more, so the test below tells an unreadable
  // file from an empty database.
  int objects = -1, id = 0;
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    objects = sqlite3_column_int(s, 0);
    id = sqlite3_column_int(s, 1);
  }
  sqlite3_finalize(s);
  if (objects < 0) {
    Failure f = map_sqlite(rc == SQLITE_ROW ? SQLITE_ERROR : rc, db, path);
    return f.code ? f : Failure{error_code::BAD_FILE, path + " is not a data file of this program"};
  }
  // An empty database passes whatever its id, which lets a newly made file through before
  // mark_ours has run. With 3 objects and id 0 it is refused.
  if (objects > 0 && id != APPLICATION_ID) return {error_code::BAD_FILE, path + " is not a data file of this program"};
  return {};
}

int mark_ours(sqlite3* db) {
  return sqlite3_exec(db, ("PRAGMA application_id = " + std::to_string(APPLICATION_ID)).c_str(), nullptr, nullptr,
                      nullptr);
}

}  // namespace inv::rt
