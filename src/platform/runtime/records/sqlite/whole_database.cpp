/*
 * Copies a SQLite database file, lists what is wrong with one and counts the rows of its tables.
 * Each of these opens its own connection through open_existing and closes it before returning, so
 * they share no state and need no order between them. SQLite result codes pass through map_sqlite
 * to become failures.
 */
#include "platform/runtime/records/sqlite/whole_database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/errors.h"
#include "platform/runtime/records/sqlite/schema.h"

namespace inv::rt::sqlite {

namespace {

constexpr int BUSY_WAIT_MS = 5000;
constexpr int BUSY_STEP_MS = 20;

// A connection that reads: never creates the file, and waits for writers.
sqlite3* open_existing(const std::string& path, Failure& failure) {
  if (access(path.c_str(), F_OK) != 0) {
    failure = {error_code::FILE_NOT_FOUND, path};
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (int rc = open_for_reading(path, &db); rc != SQLITE_OK) {
    failure = map_sqlite(rc, db, path);
    // SQLite can hand back a handle even when opening fails, so it has to be closed here, after
    // map_sqlite has used it.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, BUSY_WAIT_MS);
  return db;
}

}  // namespace

Failure copy_database(const std::string& from, const std::string& to) {
  Failure f;
  sqlite3* source = open_existing(from, f);
  if (!source) return f;
  // O_EXCL makes this fail when the target exists, so a copy never overwrites a file, and the
  // unlink at the end can only remove one created here.
  int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    sqlite3_close(source);
    return {error_code::DISK_FULL, to + ": " + std::strerror(errno)};
  }
  ::close(fd);
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr);
  // The copy is a file to read back or archive, not a database to live in:
  // no journal and no waiting for the disk while it is written.
  if (rc == SQLITE_OK) rc = sqlite3_exec(target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    // One step over every page: the copy is one read transaction of the
    // source, so it holds exactly what was committed when it began.
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
      rc = sqlite3_errcode(target);
    } else {
      int waited = 0;
      // Busy and locked leave the backup usable, so the step is tried again: at most 250 sleeps of
      // 20 ms reach the 5000 ms limit.
      while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (waited >= BUSY_WAIT_MS) break;
        sqlite3_sleep(BUSY_STEP_MS);
        waited += BUSY_STEP_MS;
      }
      int finish = sqlite3_backup_finish(backup);
      // The finish call is needed on every path to release the backup. Its result counts only
      // after a completed step, so it cannot hide an earlier error.
      if (rc == SQLITE_DONE) rc = finish;
    }
  }
  if (rc != SQLITE_OK) f = map_sqlite(rc, target ? target : source, rc == SQLITE_BUSY ? from : to);
  sqlite3_close(target);
  sqlite3_close(source);
  if (f.code) ::unlink(to.c_str());
  return f;
}

std::vector<std::string> database_problems(const std::string& path) {
  Failure f;
  sqlite3* db = open_existing(path, f);
  // A failed open is itself returned as a problem, so an empty list means that the checks ran.
  if (!db) return {f.detail.empty() ? error_text(f.code) : f.detail};
  std::vector<std::string> problems, rows;
  int rc = text_rows(db, "PRAGMA integrity_check", rows);
  if (rc != SQLITE_OK) {
    Failure g = map_sqlite(rc, db, path);
    problems.push_back(g.detail);
  } else if (!(rows.size() == 1 && rows[0] == "ok")) {
    problems = rows;
  }
  if (problems.empty()) {
    Failure theirs = check_ours(db, path);
    if (theirs.code) problems.push_back(theirs.detail);
  }
  sqlite3_close(db);
  return problems;
}

std::map<std::string, int64_t> table_rows(const std::string& path, Failure& failure) {
  std::map<std::string, int64_t> out;
  failure = {};
  sqlite3* db = open_existing(path, failure);
  if (!db) return out;
  std::vector<std::string> tables;
  int rc = program_tables(db, tables);
  for (const std::string& t : tables) {
    // This also catches a failure of program_tables. After a failure midway the counts already
    // made are still returned, so the caller must look at failure before using them.
    if (rc != SQLITE_OK) break;
    std::vector<std::string> n;
    rc = text_rows(db, "SELECT count(*) FROM " + quoted(t), n);
    if (rc == SQLITE_OK && !n.empty()) out[t] = std::stoll(n[0]);
  }
  if (rc != SQLITE_OK) failure = map_sqlite(rc, db, path);
  sqlite3_close(db);
  return out;
}

}  // namespace inv::rt::sqlite
