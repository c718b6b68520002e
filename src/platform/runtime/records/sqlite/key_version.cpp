#include "platform/runtime/records/sqlite/key_version.h"

#include <sqlite3.h>

#include <vector>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/rebuild_progress.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/key_columns.h"
#include "platform/runtime/records/sqlite/schema.h"
#include "platform/runtime/text/sort_key.h"

namespace inv::rt {

namespace {

constexpr const char* VERSION_FACT = "key collation";
// Rows between two reports of the progress.
constexpr int64_t REPORT_EVERY = 4096;

// What the key function counts while a table's key columns are made again.
struct Counting {
  std::string what;
  int64_t calls = 0;
  int64_t per_row = 1;
  int64_t before = 0;  // rows of the tables done before this one
  int64_t total = 0;
};

// key_of(text): the key column of a field holding text, as a write makes it.
void key_of(sqlite3_context* c, int, sqlite3_value** v) {
  auto* counting = static_cast<Counting*>(sqlite3_user_data(c));
  if (++counting->calls % (REPORT_EVERY * counting->per_row) == 0)
    report_rebuild(counting->what, counting->before + counting->calls / counting->per_row, counting->total);
  thread_local std::string key;
  const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
  text_key_into(key, std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v[0]))));
  sqlite3_result_blob(c, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

int64_t rows_of(sqlite3* db, const std::string& table) {
  sqlite3_stmt* s = nullptr;
  int64_t n = 0;
  if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + quoted(table)).c_str(), -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return n;
}

// The table's indexes (their names and statements), which are dropped while
// its key columns are written and built again after.
int table_indexes(sqlite3* db, const std::string& table, std::vector<std::string>& names,
                  std::vector<std::string>& statements) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL", -1, &s,
      nullptr);
  if (rc == SQLITE_OK) sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    statements.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int rebuild_table(Database& db, const std::string& table, const std::vector<std::string>& fields, Counting& counting) {
  std::vector<std::string> names, statements;
  int rc = table_indexes(db.handle(), table, names, statements);
  // Writing the columns into the indexes as well would cost far more than
  // building the indexes once after.
  for (std::size_t i = 0; rc == SQLITE_OK && i < names.size(); ++i)
    rc = db.exec(("DROP INDEX " + quoted(names[i])).c_str());
  std::string sql = "UPDATE " + quoted(table) + " SET ";
  for (std::size_t i = 0; i < fields.size(); ++i)
    sql += (i ? ", " : "") + quoted("K_" + fields[i]) + " = key_of(" + quoted(fields[i]) + ")";
  counting.what = "Making keys of " + table;
  counting.calls = 0;
  counting.per_row = static_cast<int64_t>(fields.size());
  report_rebuild(counting.what, counting.before, counting.total);
  if (rc == SQLITE_OK) rc = db.exec(sql.c_str());
  // A unique index is built again here, as it holds the rule that no two
  // records share its key. The others are built when the table opens, in
  // the shape the program gives them then (an index found missing is made),
  // not once as they were and once more as they are to be.
  for (std::size_t i = 0; rc == SQLITE_OK && i < statements.size(); ++i) {
    if (!statements[i].starts_with("CREATE UNIQUE INDEX")) continue;
    report_rebuild("Building " + names[i], static_cast<int64_t>(i), static_cast<int64_t>(statements.size()));
    rc = db.exec(statements[i].c_str());
  }
  return rc;
}

int write_version(Database& db, const std::string& version) {
  int rc = db.exec((std::string("CREATE TABLE IF NOT EXISTS ") + FACTS_TABLE +
                    " (NAME TEXT PRIMARY KEY NOT NULL, VALUE TEXT NOT NULL) WITHOUT ROWID")
                       .c_str());
  sqlite3_stmt* s = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db.handle(),
                            (std::string("INSERT OR REPLACE INTO ") + FACTS_TABLE + " (NAME, VALUE) VALUES (?1, ?2)").c_str(),
                            -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s, 1, VERSION_FACT, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, version.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db.handle());
  }
  sqlite3_finalize(s);
  return rc;
}

}  // namespace

int stored_key_version(sqlite3* db, std::string& version) {
  version.clear();
  if (tables_named(db, FACTS_TABLE) == 0) return SQLITE_OK;
  std::vector<std::string> rows;
  int rc = text_rows(db, std::string("SELECT VALUE FROM ") + FACTS_TABLE + " WHERE NAME = ?1", rows,
                     VERSION_FACT);
  if (rc == SQLITE_OK && !rows.empty()) version = rows.front();
  return rc;
}

Failure settle_key_version(Database& db, int64_t* rows) {
  const std::string running = text::sort_key_version();
  std::string stored;
  if (int rc = stored_key_version(db.handle(), stored); rc != SQLITE_OK) return db.failure(rc);
  if (stored == running) return {};
  std::vector<std::string> tables;
  if (int rc = program_tables(db.handle(), tables); rc != SQLITE_OK) return db.failure(rc);
  Counting counting;
  std::vector<sqlite::KeyColumns> columns;
  for (const std::string& t : tables) {
    columns.push_back(sqlite::key_columns(db.handle(), t));
    if (!columns.back().fields.empty()) counting.total += rows_of(db.handle(), t);
  }
  int rc = sqlite3_create_function_v2(db.handle(), "key_of", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &counting, key_of,
                                      nullptr, nullptr, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < tables.size(); ++i) {
    if (columns[i].fields.empty()) continue;
    rc = rebuild_table(db, tables[i], columns[i].fields, counting);
    counting.before += rows_of(db.handle(), tables[i]);
  }
  sqlite3_create_function_v2(db.handle(), "key_of", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (counting.total > 0) end_rebuild();
  if (rows) *rows = counting.before;
  if (rc == SQLITE_OK) rc = write_version(db, running);
  if (rc == SQLITE_OK) return {};
  if ((rc & 0xff) == SQLITE_CONSTRAINT)
    return {error_code::BAD_FILE, db.path() + ": two records hold values of a unique key that are now equal (" +
                                      std::string(sqlite3_errmsg(db.handle())) + ")"};
  return db.failure(rc);
}

Failure ensure_key_version(Database& db) {
  if (db.keys_current) return {};
  std::string stored;
  if (int rc = stored_key_version(db.handle(), stored); rc != SQLITE_OK) return db.failure(rc);
  // A database opened only to be read keeps the keys it has.
  if (stored == text::sort_key_version() || databases_read_only()) {
    db.keys_current = true;
    return {};
  }
  if (Failure f = db.begin_write(); f.code) return f;
  Failure f = settle_key_version(db);
  Failure end = db.end_write(f.code == 0);
  return f.code ? f : end;
}

}  // namespace inv::rt
