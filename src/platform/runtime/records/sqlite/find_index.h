#pragma once
// The find index in an SQLite database. FIND is an FTS5 table of the
// trigram tokenizer over each indexed record's folded text (find_text.h),
// its rowid the record's find_order. It keeps no copy of the text
// (contentless) and no positions (detail=none): so it takes about the size
// of the text it covers, where positions would take three times that. A
// term is looked up by its trigrams, in any order, and the caller checks
// every candidate (find_index.h). Beside it, FIND_DOCS holds the hash of
// the text each record was indexed with, so that a write takes out exactly
// what went in and a check can tell what is missing; FIND_FILES the files
// the index keeps, with the parts and the fold their texts are made of.
//
// The index's tables are the backend's own: they are no file's table, and
// the tools that count or check tables pass them by (is_index_table).
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/records/find_index.h"
#include "platform/runtime/records/sqlite/connection.h"

namespace inv::rt {

bool is_find_index_table(std::string_view name);
// The SQL that leaves the index's tables out of a listing of sqlite_master.
extern const char* const NOT_FIND_INDEX_TABLE;

// A file whose table is being made starts kept by the index (the index is
// made when the database lacks it): inside the transaction that makes the
// table. SQLITE_OK or the failure.
int keep_new_file(Database& db, const FileDef& def);

// A file whose table is dropped: the index can no longer take its entries
// out, so it is marked to be made again whole by the next make().
int forget_file(Database& db, const FileDef& def);

std::unique_ptr<FindIndex> make_find_index(std::shared_ptr<Database> db);

// A statement prepared once and kept, reset after each use.
class KeptStatement {
 public:
  KeptStatement() = default;
  ~KeptStatement() { sqlite3_finalize(s_); }
  KeptStatement(const KeptStatement&) = delete;
  KeptStatement& operator=(const KeptStatement&) = delete;
  // The statement, prepared on first use; nullptr (rc says why) when it
  // cannot be (a table missing): it is tried again next time.
  sqlite3_stmt* get(sqlite3* db, const char* sql, int& rc);

 private:
  sqlite3_stmt* s_ = nullptr;
};

// What the write rules of one indexed file do to the index: the record in
// the buffer added, replaced or removed with the write, inside its
// transaction. A file the index does not keep (yet) leaves it alone.
class FindWrites {
 public:
  FindWrites(Database& db, const FileDef& def, void* buffer) : db_(db), def_(def), buffer_(buffer) {}

  bool indexed() const { return def_.find.number != 0; }
  // Whether the index keeps the file, asked once a write transaction.
  bool kept(Failure& f);
  // The text of the row s stands on (RECNO, then every field), read through
  // the buffer, which is left as it was.
  std::string text_of_row(sqlite3_stmt* s) const;

  Failure added(int32_t record_pointer);
  Failure removed(int32_t record_pointer, const std::string& old_text);
  // The buffer's text in place of old_text; nothing when they are the same.
  Failure replaced(int32_t record_pointer, const std::string& old_text);

 private:
  Failure insert(int64_t order, const std::string& text);
  Failure run(KeptStatement& s, const char* sql, const std::function<void(sqlite3_stmt*)>& bind);

  Database& db_;
  const FileDef& def_;
  void* buffer_;
  KeptStatement kept_, doc_, add_, add_doc_, remove_, remove_doc_;
};

}  // namespace inv::rt
