#pragma once
// One file's table in an SQLite database, bound to the file's record buffer:
// the statements it runs are prepared on first use and kept while the file
// is open (cursors.cpp walks, reads.cpp reads, writes.cpp writes, bulk.cpp
// passes over the whole file).
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/find_index.h"
#include "platform/runtime/records/sqlite/schema.h"

namespace inv::rt {

class SqliteTable final : public Table {
 public:
  SqliteTable(std::shared_ptr<Database> db, const FileDef& def, void* buffer);
  ~SqliteTable() override;
  SqliteTable(const SqliteTable&) = delete;
  SqliteTable& operator=(const SqliteTable&) = delete;

  const Schema& schema() const { return schema_; }

  Failure get(int key, const KeyValue& value, int32_t& pointer) override;
  Failure get(int32_t record_pointer, int32_t& pointer) override;
  Failure get_after(int32_t record_pointer, int32_t& pointer) override;

  Failure start_walk(const WalkStart& from, bool forward, const std::vector<int>* fields) override;
  bool step(bool read, KeyValue& value, int64_t& record_pointer, Failure& f) override;
  void end_walk() override;
  bool any(const WalkStart& from, bool forward, Failure& f) override;

  Failure stored_keys(int key, const std::vector<int32_t>& record_pointers,
                      std::vector<std::pair<int32_t, KeyValue>>& found) override;
  Failure count(int64_t& records) override;
  Failure duplicates(int32_t except, bool& found) override;

  Failure insert(int32_t& pointer) override;
  Failure insert_as(int32_t pointer) override;
  Failure next_identifier(int key, int64_t& next) override;
  Failure rewrite(int32_t pointer) override;
  Failure read_and_rewrite(int32_t pointer, const std::function<void()>& edit) override;
  Failure erase(int32_t pointer) override;

  Failure visit_in_file_order(const std::vector<FieldMatch>& any, const std::function<bool(int32_t)>& visit,
                              const std::function<void(int64_t, int64_t)>& progress) override;
  Failure each_with_first_part(int key, const KeyPart& value, const std::vector<int>& fields,
                               const std::function<void(int32_t)>& visit) override;
  Failure each_pointer(int key, const KeyPart* first, const std::function<bool(int32_t)>& visit) override;

 private:
  // rewrite and read_and_rewrite: the stored row read, edit run on it when given, what changed written.
  Failure store(int32_t pointer, const std::function<void()>* edit);
  enum Fixed { INSERT, DELETE, BY_POINTER, AFTER_POINTER, COUNT, NEXT_RECNO, FIXED_SLOTS };
  // Stream and probe per seek, get, duplicate, stored key.
  static constexpr int KEY_SLOTS = 2 * SEEK_KINDS + 3;
  static int seek_slot(int k, Seek s, bool probe) {
    return FIXED_SLOTS + k * KEY_SLOTS + (probe ? SEEK_KINDS : 0) + static_cast<int>(s);
  }
  static int get_slot(int k) { return FIXED_SLOTS + k * KEY_SLOTS + 2 * SEEK_KINDS; }
  static int duplicate_slot(int k) { return get_slot(k) + 1; }
  static int stored_key_slot(int k) { return get_slot(k) + 2; }

  // A walk that reads some fields only (its statements by seek kind).
  struct NarrowWalk {
    std::vector<int> fields;        // ascending, the key's parts among them
    std::vector<int> part_columns;  // result column of each key part
    std::vector<sqlite3_stmt*> statements = std::vector<sqlite3_stmt*>(SEEK_KINDS, nullptr);
  };

  // Prepares a cached statement from sql() on first use (the text is made
  // only then); the SQLite result, s left null when it fails.
  template <typename Sql>
  int prepare_once(sqlite3_stmt*& s, const Sql& sql) {
    if (s) return SQLITE_OK;
    int rc = sqlite3_prepare_v3(db_->handle(), sql().c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    return rc;
  }
  // The cached statement of a slot, prepared on first use.
  template <typename Sql>
  sqlite3_stmt* statement(int slot, const Sql& sql, Failure& f) {
    sqlite3_stmt*& s = slots_[static_cast<std::size_t>(slot)];
    if (int rc = prepare_once(s, sql); rc != SQLITE_OK) f = db_->failure(rc);
    return s;
  }

  NarrowWalk& narrow_walk(int key, const std::vector<int>& fields);
  // Binds the buffer as the row of a pointer and steps the insert.
  Failure insert_row(sqlite3_stmt* s, int64_t pointer);
  // The statement that reads on from a walk's start, bound; nullptr when it
  // cannot be prepared (f says why).
  sqlite3_stmt* seek(const WalkStart& from, bool forward, bool probe, const std::vector<int>* fields, Failure& f);
  // Steps a statement that reads one record into the buffer, then resets it.
  Failure read_one(sqlite3_stmt* s, int32_t& pointer);
  // The record one statement finds from a record pointer (?1) into the buffer.
  Failure read_from_pointer(int slot, std::string (Schema::*sql)() const, int32_t record_pointer, int32_t& pointer);

  std::shared_ptr<Database> db_;
  const FileDef& def_;
  void* buffer_;
  Schema schema_;
  std::vector<sqlite3_stmt*> slots_;
  // Rewrites, one statement for each set of fields that changed ("0110..." a field).
  std::map<std::string, sqlite3_stmt*> updates_;
  // The highest value of a key's one part, by key.
  std::map<int, sqlite3_stmt*> highest_;
  std::map<std::pair<int, std::vector<int>>, NarrowWalk> narrow_walks_;
  std::string scratch_;
  // The find index's entry of each record written (find_writes.cpp).
  FindWrites find_;

  // The walk that step() reads on, and the narrow walk it reads through
  // (nullptr: every field).
  sqlite3_stmt* stream_ = nullptr;
  int stream_key_ = -1;
  const NarrowWalk* walk_ = nullptr;
};

}  // namespace inv::rt
