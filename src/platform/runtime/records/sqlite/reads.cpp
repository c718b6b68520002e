// Reads of one record, or of what the file holds, by prepared statements
// that stay with the table while it is open.
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/sqlite/row_codec.h"
#include "platform/runtime/records/sqlite/sqlite_table.h"

namespace inv::rt {

// Steps a lookup once. The record buffer and pointer change only when a row is found; a step that
// ends without a row or an error becomes NOT_FOUND.
Failure SqliteTable::read_one(sqlite3_stmt* s, int32_t& pointer) {
  Failure f;
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    pointer = static_cast<int32_t>(read_row(s, def_, buffer_));
  } else {
    f = db_->failure(rc);
    if (!f.code) f = {error_code::NOT_FOUND, ""};
  }
  // The statement stays with the table, so it is reset on success and failure alike: left on a
  // row, it would keep its read lock.
  sqlite3_reset(s);
  return f;
}

Failure SqliteTable::get(int key, const KeyValue& value, int32_t& pointer) {
  Failure f;
  sqlite3_stmt* s = statement(get_slot(key), [&] { return schema_.get_sql(key); }, f);
  if (!s) return f;
  bind_key(s, def_, def_.keys[static_cast<std::size_t>(key)], value);
  return read_one(s, pointer);
}

// The lookups by pointer differ only in their slot and SQL, so the Schema method that writes the
// SQL is passed in.
Failure SqliteTable::read_from_pointer(int slot, std::string (Schema::*sql)() const, int32_t record_pointer,
                                       int32_t& pointer) {
  Failure f;
  sqlite3_stmt* s = statement(slot, [&] { return (schema_.*sql)(); }, f);
  if (!s) return f;
  sqlite3_bind_int64(s, 1, record_pointer);
  return read_one(s, pointer);
}

Failure SqliteTable::get(int32_t record_pointer, int32_t& pointer) {
  return read_from_pointer(BY_POINTER, &Schema::by_pointer_sql, record_pointer, pointer);
}

Failure SqliteTable::get_after(int32_t record_pointer, int32_t& pointer) {
  return read_from_pointer(AFTER_POINTER, &Schema::after_pointer_sql, record_pointer, pointer);
}

// A pointer without a row is left out and is no failure, so found can be shorter than
// record_pointers; each entry carries its own pointer for that reason.
Failure SqliteTable::stored_keys(int key, const std::vector<int32_t>& record_pointers,
                                 std::vector<std::pair<int32_t, KeyValue>>& found) {
  Failure f;
  sqlite3_stmt* s = statement(stored_key_slot(key), [&] { return schema_.stored_key_sql(key); }, f);
  if (!s) return f;
  // One read for all of them: a statement on its own takes and drops the
  // file's read lock each time.
  bool together = record_pointers.size() > 1 && db_->begin_reading();
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  found.reserve(record_pointers.size());
  for (int32_t p : record_pointers) {
    sqlite3_bind_int64(s, 1, p);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      KeyValue& v = found.emplace_back(p, KeyValue{}).second;
      // String parts come back as the key bytes the table stores, not as field text, so the value
      // is marked as normalised already.
      v.normalised = true;
      v.parts.resize(k.parts.size());
      for (std::size_t j = 0; j < k.parts.size(); ++j)
        column_part(s, static_cast<int>(j), def_.fields[static_cast<std::size_t>(k.parts[j])], v.parts[j]);
    } else {
      f = db_->failure(rc);
    }
    // Reset comes before the break, so a failed step does not leave the statement active when the
    // shared read ends.
    sqlite3_reset(s);
    if (f.code) break;
  }
  // Only a read begun here is ended here.
  if (together) db_->end_reading();
  return f;
}

Failure SqliteTable::count(int64_t& records) {
  Failure f;
  sqlite3_stmt* s = statement(COUNT, [&] { return schema_.count_sql(); }, f);
  if (!s) return f;
  int rc = sqlite3_step(s);
  // A failed step gives 0 records along with the failure.
  records = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  f = db_->failure(rc);
  sqlite3_reset(s);
  return f;
}

// Checks the buffer's record against the unique keys in turn and stops at the first match, without
// changing the buffer.
Failure SqliteTable::duplicates(int32_t except, bool& found) {
  found = false;
  for (std::size_t k = 0; k < def_.keys.size(); ++k) {
    const KeyDef& kd = def_.keys[k];
    if (!kd.unique) continue;
    Failure f;
    int ki = static_cast<int>(k);
    sqlite3_stmt* s = statement(duplicate_slot(ki), [&] { return schema_.duplicate_sql(ki); }, f);
    if (!s) return f;
    int param = bind_key(s, def_, kd, buffer_key(def_, kd, buffer_));
    // bind_key returns the next free parameter: a key of two parts fills ?1 and ?2, and except
    // goes to ?3.
    sqlite3_bind_int64(s, param, except);
    int rc = sqlite3_step(s);
    f = db_->failure(rc);
    sqlite3_reset(s);
    if (f.code) return f;
    if (rc == SQLITE_ROW) {
      found = true;
      return {};
    }
  }
  return {};
}

}  // namespace inv::rt
