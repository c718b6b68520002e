// Adds, rewrites and deletes, each inside a write its connection has begun.
#include "platform/runtime/records/sqlite/row_codec.h"
#include "platform/runtime/records/sqlite/sqlite_table.h"

namespace inv::rt {

namespace {

// The statement's result as a failure, the statement made ready again.
Failure done(Database& db, sqlite3_stmt* s, int rc) {
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE ? Failure{} : db.failure(rc);
}

}  // namespace

Failure SqliteTable::insert(int32_t& pointer) {
  Failure f;
  sqlite3_stmt* s = statement(INSERT, [&] { return schema_.insert_sql(); }, f);
  if (!s) return f;
  // Record pointers grow past every pointer ever used (AUTOINCREMENT keeps
  // the mark), so a pointer kept in a tag queue never names another record.
  int64_t& next = db_->next_recno[def_.label];
  if (next == 0) {
    sqlite3_stmt* q = statement(NEXT_RECNO, [&] { return schema_.next_recno_sql(); }, f);
    if (!q) return f;
    sqlite3_bind_text(q, 1, def_.label.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(q);
    if (rc == SQLITE_ROW) next = sqlite3_column_int64(q, 0);
    sqlite3_reset(q);
    if (rc != SQLITE_ROW) return db_->failure(rc == SQLITE_DONE ? SQLITE_ERROR : rc);
  }
  f = insert_row(s, next);
  if (!f.code) pointer = static_cast<int32_t>(next++);
  return f;
}

Failure SqliteTable::insert_row(sqlite3_stmt* s, int64_t pointer) {
  sqlite3_bind_int64(s, 1, pointer);
  sqlite3_bind_int64(s, 2, pointer);
  int n = 3;
  for (const FieldDef& field : def_.fields) bind_field(s, n++, field, buffer_, scratch_);
  for (int fi : schema_.normalised()) bind_normalised(s, n++, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  return done(*db_, s, sqlite3_step(s));
}

Failure SqliteTable::insert_as(int32_t pointer) {
  Failure f;
  sqlite3_stmt* s = statement(INSERT, [&] { return schema_.insert_sql(); }, f);
  if (!s) return f;
  // AUTOINCREMENT keeps the mark above the pointer given.
  db_->next_recno.erase(def_.label);
  return insert_row(s, pointer);
}

Failure SqliteTable::rewrite(int32_t pointer) {
  // Only the columns whose stored value differs from the buffer's are
  // written, and SQLite rewrites an index entry only when the index holds a
  // changed column. A unique key's index, and every index in a file with a
  // memo, holds its key alone: it keeps its entry while no part of the key
  // changes. The index of a key that allows duplicates carries every column
  // (table_shape.h), so any change moves its entry. A rewrite that changes
  // nothing writes nothing. The record stored is the buffer all the same, but
  // for text the buffer could not hold as stored and still holds as it was
  // read (stored_as).
  Failure f;
  sqlite3_stmt* stored = statement(BY_POINTER, [&] { return schema_.by_pointer_sql(); }, f);
  if (!stored) return f;
  sqlite3_bind_int64(stored, 1, pointer);
  int rc = sqlite3_step(stored);
  if (rc == SQLITE_DONE) {
    done(*db_, stored, rc);
    return {error_code::NOT_AVAILABLE, ""};
  }
  if (rc != SQLITE_ROW) return done(*db_, stored, rc);
  std::vector<int> changed;
  std::string which(def_.fields.size(), '0');
  for (std::size_t i = 0; i < def_.fields.size(); ++i) {
    if (stored_as(stored, static_cast<int>(i) + 1, def_.fields[i], buffer_, scratch_)) continue;
    changed.push_back(static_cast<int>(i));
    which[i] = '1';
  }
  done(*db_, stored, SQLITE_DONE);
  if (changed.empty()) return {};
  sqlite3_stmt*& s = updates_[which];
  if (int prepared = prepare_once(s, [&] { return schema_.update_sql(changed); }); prepared != SQLITE_OK)
    return db_->failure(prepared);
  int n = 1;
  for (int fi : changed) bind_field(s, n++, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  for (int fi : schema_.normalised())
    if (which[static_cast<std::size_t>(fi)] == '1')
      bind_normalised(s, n++, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  sqlite3_bind_int64(s, n, pointer);
  return done(*db_, s, sqlite3_step(s));
}

Failure SqliteTable::erase(int32_t pointer) {
  Failure f;
  sqlite3_stmt* s = statement(DELETE, [&] { return schema_.delete_sql(); }, f);
  if (!s) return f;
  sqlite3_bind_int64(s, 1, pointer);
  int rc = sqlite3_step(s);
  bool gone = rc == SQLITE_DONE && sqlite3_changes(db_->handle()) == 0;
  f = done(*db_, s, rc);
  return gone ? Failure{error_code::NOT_AVAILABLE, ""} : f;
}

}  // namespace inv::rt
