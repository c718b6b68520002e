/*
 * Wraps one SQLite connection for hand-written SQL. Failures in opening, prepare, exec and run end
 * in stop, which exits with status 2, so callers get no error codes to check. A statement from
 * prepare belongs to the caller, who must finalize it.
 */
#include "raw_database.h"

#include "platform/runtime/text/sort_key.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/records/sqlite/connection.h"

namespace inv::bench {

RawDatabase::RawDatabase(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, rt::CONNECTION_FLAGS, nullptr) != SQLITE_OK) stop(db_, path);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  exec(rt::CONNECTION_SETTINGS);
}

// With statements still unfinalized, sqlite3_close_v2 puts off the real close until the last one
// goes.
RawDatabase::~RawDatabase() { sqlite3_close_v2(db_); }

void RawDatabase::stop(sqlite3* db, const std::string& what) {
  std::fprintf(stderr, "raw: %s: %s\n", what.c_str(), sqlite3_errmsg(db));
  std::exit(2);
}

sqlite3_stmt* RawDatabase::prepare(const std::string& sql) const {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) stop(db_, sql);
  return s;
}

void RawDatabase::exec(const std::string& sql) const {
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) stop(db_, sql);
}

int64_t RawDatabase::number(const std::string& sql) const {
  sqlite3_stmt* s = prepare(sql);
  int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_finalize(s);
  return n;
}

void RawDatabase::run(sqlite3_stmt* s, const std::vector<std::string>& texts, const std::vector<std::string>& blobs,
                      const std::vector<int64_t>& numbers) const {
  // Numbering runs on across the lists: two texts, a blob and a number take ?1 to ?4.
  int n = 1;
  for (const auto& t : texts) sqlite3_bind_text(s, n++, t.c_str(), -1, SQLITE_TRANSIENT);
  for (const auto& b : blobs) sqlite3_bind_blob(s, n++, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  for (int64_t v : numbers) sqlite3_bind_int64(s, n++, v);
  // Starting at SQLITE_ROW enters the loop; rows are stepped over and discarded.
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) stop(db_, sqlite3_sql(s));
  sqlite3_reset(s);
}

std::string collation_key(const std::string& text) { return rt::text::sort_key(text); }

}  // namespace inv::bench
