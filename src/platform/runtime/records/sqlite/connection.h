#pragma once
// One SQLite connection per database file, shared by every RecordFile that
// opens the same path, with the write rules: each write runs inside
// BEGIN IMMEDIATE ... COMMIT, or inside the open Transaction scope.
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace inv::rt {

// A run-time error code with the words that explain it.
struct Failure {
  int code = 0;
  std::string detail;
};

// The application id every database of the program carries ("inv1").
constexpr int APPLICATION_ID = 0x696E7631;

// How every connection is opened: these flags, the journal switched to WAL,
// then these settings. A benchmark's baseline opens its own alike.
constexpr int CONNECTION_FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
extern const char* const CONNECTION_SETTINGS;

// The run-time error code of an SQLite result on the database at path.
Failure map_sqlite(int rc, sqlite3* db, const std::string& path);

// Only reads: 0, or why the database at path is not one of the program's
// (objects in it, but not its application id).
Failure check_ours(sqlite3* db, const std::string& path);

// Runs a statement that gives rows of one text column, ?1 bound to bind
// unless it is empty: SQLITE_OK, or the SQLite result that failed.
int text_rows(sqlite3* db, const std::string& sql, std::vector<std::string>& rows, const std::string& bind = {});
// The names of the program's tables (SQLite's own left out), in order.
int program_tables(sqlite3* db, std::vector<std::string>& names);

class Database : public std::enable_shared_from_this<Database> {
 public:
  // The shared connection to path; create makes the file (0600) and its folders (0700).
  static std::shared_ptr<Database> open(const std::string& path, bool create, Failure& failure);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }
  int exec(const char* sql);

  // Tables of that name (0 or 1); with an empty name every table the program
  // made (SQLite's own left out); -1 when the database cannot be read.
  int tables_named(const std::string& name);
  // Marks a database the program creates tables in as its own, so that any
  // other is refused unchanged.
  int mark_ours();
  // Removes a file's table and its keys: 0, or 2 when there is none.
  Failure drop_table(const std::string& name);

  // Files reading through this connection register a hook that drops their
  // open statements; writes and key waits call it.
  int add_reader(std::function<void()> drop);
  void remove_reader(int id);
  void drop_reads();

  // Before a write: 0, or the error code why the write cannot start.
  Failure begin_write();
  // After a write: commits it unless a Transaction scope holds it.
  Failure end_write(bool ok);

  // The next record pointer of each table, known while this connection holds
  // the write lock; forgotten at every commit or rollback.
  std::map<std::string, int64_t> next_recno;
  // The tables found with every key's index through this connection: a file
  // of one that opens again does not look for them again.
  std::set<std::string> keys_checked;

  // The Transaction scope.
  static void scope_enter();
  // Leaves one level; the outermost commits (commit true) or rolls back every
  // joined database. Returns the first failure.
  static Failure scope_leave(bool commit);
  static bool scope_open();
  // A scope inside the open one was left without commit, or a write in it
  // failed for a reason other than a refused record: the whole scope rolls back.
  static bool scope_doomed();
  // A write inside the open scope failed with f; doom: it cannot be committed.
  static void scope_failed(const Failure& f, bool doom);
  // True while this database's part of the scope is still its own transaction
  // (SQLite rolls the whole transaction back on some failures, a full disk).
  bool scope_intact() const;

 private:
  explicit Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  Failure finish(bool commit);

  sqlite3* db_;
  std::string path_;
  bool in_scope_ = false;
  int next_reader_ = 0;
  std::vector<std::pair<int, std::function<void()>>> readers_;
};

// Busy wait before a write gives up with 43, in milliseconds.
void set_busy_timeout_ms(int ms);

}  // namespace inv::rt
