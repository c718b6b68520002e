#pragma once
// One SQLite connection per database file, shared by every file that opens
// the same path: WAL journal, synchronous NORMAL, a busy wait, and the write
// rules: each write runs inside BEGIN IMMEDIATE ... COMMIT, or inside the
// open Transaction.
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/sqlite/errors.h"

namespace inv::rt {

// How every connection is opened: these flags, the journal switched to WAL,
// then these settings. A benchmark's baseline opens its own alike.
constexpr int CONNECTION_FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
extern const char* const CONNECTION_SETTINGS;

class Database final : public Connection, public std::enable_shared_from_this<Database> {
 public:
  // The shared connection to path; create makes the file (0600) and its folders (0700).
  static std::shared_ptr<Database> open(const std::string& path, bool create, Failure& failure);
  ~Database() override;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }
  const std::string& name() const override { return path_; }
  int exec(const char* sql);
  // The run-time error code of an SQLite result on this database.
  Failure failure(int rc) const { return map_sqlite(rc, db_, path_); }

  Failure begin_write() override;
  Failure end_write(bool ok) override;
  Failure finish(bool commit) override;
  bool scope_intact() const override;
  bool begin_reading() override;
  void end_reading() override;
  void flush() override;
  int add_reader(std::function<void()> end_read) override;
  void remove_reader(int id) override;
  void drop_reads() override;
  int64_t change_counter() override;
  int64_t write_lock_held() const override { return held_; }

  // The next record pointer of each table, and the next identifier of each
  // numbered key ("INVEN 4"), known while this connection holds the write
  // lock; forgotten at every commit or rollback.
  std::map<std::string, int64_t> next_recno;
  // Whether the find index keeps each file, known likewise (find_index.h).
  std::map<std::string, bool> find_kept;
  std::map<std::string, int64_t> next_identifier;
  // The tables found with every key's index through this connection: a file
  // of one that opens again does not look for them again.
  std::set<std::string> keys_checked;
  // The key columns were found made with the running collation.
  bool keys_current = false;

 private:
  explicit Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  sqlite3* db_;
  std::string path_;
  sqlite3_stmt* data_version_ = nullptr;  // PRAGMA data_version, prepared on first use
  bool in_scope_ = false;
  int64_t holds_ = 0;  // the write locks taken so far
  int64_t held_ = 0;   // the one held now, 0 none
  int next_reader_ = 0;
  std::vector<std::pair<int, std::function<void()>>> readers_;
};

// A connection that only reads the existing database at path, never making
// a file beside it: SQLITE_OK, or the SQLite result that failed (*db then
// still to be closed).
int open_for_reading(const std::string& path, sqlite3** db);

// Makes the folders of path's parent that are missing, readable by their
// owner only: 0, or why they cannot be made.
Failure make_parent_folders(const std::string& path);

// Busy wait before a write gives up with 43, in milliseconds.
void set_busy_timeout_ms(int ms);
int busy_timeout_ms();

}  // namespace inv::rt
