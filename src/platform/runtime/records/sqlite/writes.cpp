// Adds, rewrites and deletes, each inside a write its connection has begun,
// and the identifiers of new records, decided there.
#include <algorithm>
#include <optional>

#include "platform/runtime/records/record.h"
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

std::string identifier_slot(const FileDef& def, int key) { return def.label + " " + std::to_string(key); }

}  // namespace

Failure SqliteTable::next_identifier(int key, int64_t& next) {
  // Read once while the write lock holds; the adds made meanwhile move it on.
  auto [known, added] = db_->next_identifier.try_emplace(identifier_slot(def_, key), 0);
  if (!added) {
    next = known->second;
    return {};
  }
  sqlite3_stmt*& s = highest_[key];
  if (int rc = prepare_once(s, [&] { return schema_.highest_sql(key); }); rc != SQLITE_OK) {
    db_->next_identifier.erase(known);
    return db_->failure(rc);
  }
  int rc = sqlite3_step(s);
  next = rc == SQLITE_ROW ? std::max<int64_t>(0, sqlite3_column_int64(s, 0)) + 1 : 1;
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    db_->next_identifier.erase(known);
    return db_->failure(rc);
  }
  known->second = next;
  return {};
}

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
  for (const FieldDef& field : def_.fields) bind_field(s, n++, field, buffer_);
  for (int fi : schema_.normalised()) bind_normalised(s, n++, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  Failure f = done(*db_, s, sqlite3_step(s));
  if (!f.code) f = find_.added(static_cast<int32_t>(pointer));
  if (f.code) return f;
  // Identifiers decided in this write stay above every one stored.
  for (int k = 0; k < static_cast<int>(def_.keys.size()); ++k) {
    auto known = db_->next_identifier.find(identifier_slot(def_, k));
    if (known == db_->next_identifier.end()) continue;
    const FieldDef& id = def_.fields[static_cast<std::size_t>(def_.keys[static_cast<std::size_t>(k)].parts.front())];
    known->second = std::max<int64_t>(known->second, static_cast<int64_t>(field_number(id, buffer_)) + 1);
  }
  return f;
}

Failure SqliteTable::insert_as(int32_t pointer) {
  Failure f;
  sqlite3_stmt* s = statement(INSERT, [&] { return schema_.insert_sql(); }, f);
  if (!s) return f;
  // AUTOINCREMENT keeps the mark above the pointer given.
  db_->next_recno.erase(def_.label);
  return insert_row(s, pointer);
}

Failure SqliteTable::rewrite(int32_t pointer) { return store(pointer, nullptr); }

Failure SqliteTable::read_and_rewrite(int32_t pointer, const std::function<void()>& edit) {
  return store(pointer, &edit);
}

Failure SqliteTable::store(int32_t pointer, const std::function<void()>* edit) {
  // Only the columns whose stored value differs from the buffer's are
  // written, and SQLite rewrites an index entry only when the index holds a
  // changed column. Every index holds its key alone (table_shape.h): it
  // keeps its entry while no part of its key changes. A rewrite that changes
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
  if (edit) {
    // What the edit changed of the record as read.
    read_row(stored, def_, buffer_);
    const RecordCopy as_read(def_, buffer_);
    (*edit)();
    changed = as_read.changed_fields(buffer_);
  } else {
    for (std::size_t i = 0; i < def_.fields.size(); ++i)
      if (!stored_as(stored, static_cast<int>(i) + 1, def_.fields[i], buffer_))
        changed.push_back(static_cast<int>(i));
  }
  std::string which(def_.fields.size(), '0');
  for (int i : changed) which[static_cast<std::size_t>(i)] = '1';
  std::optional<std::string> indexed_text;
  if (!changed.empty() && find_.kept(f)) indexed_text = find_.text_of_row(stored);
  done(*db_, stored, SQLITE_DONE);
  if (f.code) return f;
  if (changed.empty()) return {};
  sqlite3_stmt*& s = updates_[which];
  if (int prepared = prepare_once(s, [&] { return schema_.update_sql(changed); }); prepared != SQLITE_OK)
    return db_->failure(prepared);
  int n = 1;
  for (int fi : changed) bind_field(s, n++, def_.fields[static_cast<std::size_t>(fi)], buffer_);
  for (int fi : schema_.normalised())
    if (which[static_cast<std::size_t>(fi)] == '1')
      bind_normalised(s, n++, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  sqlite3_bind_int64(s, n, pointer);
  f = done(*db_, s, sqlite3_step(s));
  if (!f.code && indexed_text) f = find_.replaced(pointer, *indexed_text);
  return f;
}

Failure SqliteTable::erase(int32_t pointer) {
  Failure f;
  std::optional<std::string> indexed_text;
  if (find_.kept(f)) {
    sqlite3_stmt* stored = statement(BY_POINTER, [&] { return schema_.by_pointer_sql(); }, f);
    if (!stored) return f;
    sqlite3_bind_int64(stored, 1, pointer);
    int rc = sqlite3_step(stored);
    if (rc == SQLITE_ROW) indexed_text = find_.text_of_row(stored);
    f = done(*db_, stored, rc == SQLITE_ROW ? SQLITE_DONE : rc);
  }
  if (f.code) return f;
  sqlite3_stmt* s = statement(DELETE, [&] { return schema_.delete_sql(); }, f);
  if (!s) return f;
  sqlite3_bind_int64(s, 1, pointer);
  int rc = sqlite3_step(s);
  bool gone = rc == SQLITE_DONE && sqlite3_changes(db_->handle()) == 0;
  f = done(*db_, s, rc);
  if (gone) return {error_code::NOT_AVAILABLE, ""};
  if (!f.code && indexed_text) f = find_.removed(pointer, *indexed_text);
  return f;
}

}  // namespace inv::rt
