// Reads of one record, or of what the file holds, by statements prepared on
// the table's connection.
#include <algorithm>
#include <unordered_map>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/server_table.h"

namespace inv::rt::pg {

namespace {

// Rows read ahead by get_after in a read of many records as one.
constexpr int64_t AHEAD = 1024;

}  // namespace

// The SQL texts are built once here, with get_sql_, duplicate_sql_ and stored_keys_sql_ in the
// order of def.keys, so one key number indexes them all. The server parameter is moved from first,
// so later initialisers go through server_, which must be declared ahead of sql_ and find_.
ServerTable::ServerTable(std::shared_ptr<Server> server, const FileDef& def, void* buffer, std::vector<int> absent)
    : server_(std::move(server)),
      def_(def),
      buffer_(buffer),
      sql_(def, server_->table(def.label), std::move(absent)),
      find_(*server_, def, buffer) {
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k) {
    get_sql_.push_back(sql_.get_sql(k));
    duplicate_sql_.push_back(sql_.duplicate_sql(k));
    stored_keys_sql_.push_back(sql_.stored_keys_sql(k));
  }
  by_pointer_sql_ = sql_.by_pointer_sql();
  after_pointer_sql_ = sql_.after_pointer_sql();
  delete_sql_ = sql_.delete_sql();
  count_sql_ = sql_.count_sql();
}

ServerTable::~ServerTable() { end_walk(); }

// Fills the record buffer from the first row of the result. When no row comes back, or the
// statement fails, both the buffer and pointer keep what they held.
Failure ServerTable::read_one(const std::string& sql, const Params& p, int32_t& pointer) {
  Failure f;
  Result r = server_->run(sql, p, f);
  if (!r) return f;
  if (PQntuples(r.get()) == 0) return {error_code::NOT_FOUND, ""};
  pointer = static_cast<int32_t>(read_row(r.get(), 0, def_, buffer_));
  return {};
}

// key is an index into def_.keys and is not checked here; the parameters are bound from the same
// key its statement was built for.
Failure ServerTable::get(int key, const KeyValue& value, int32_t& pointer) {
  params_.clear();
  bind_key(params_, def_, def_.keys[static_cast<std::size_t>(key)], value);
  return read_one(get_sql_[static_cast<std::size_t>(key)], params_, pointer);
}

Failure ServerTable::get(int32_t record_pointer, int32_t& pointer) {
  params_.clear();
  params_.number(record_pointer);
  return read_one(by_pointer_sql_, params_, pointer);
}

Failure ServerTable::get_after(int32_t record_pointer, int32_t& pointer) {
  // Inside one read nothing changes: the rows after the one given last time
  // come from the block read ahead.
  if (!server_->reading()) ahead_.reset();
  // The block serves only a caller that goes on from the record handed out last; another starting
  // point drops it and asks the server.
  if (ahead_ && record_pointer == ahead_from_) {
    if (ahead_row_ < PQntuples(ahead_.get())) {
      const int row = ahead_row_++;
      pointer = static_cast<int32_t>(read_row(ahead_.get(), row, def_, buffer_));
      ahead_from_ = pointer;
      return {};
    }
    // A block shorter than AHEAD reached the end of the file, so no further statement is needed. A
    // full one of 1024 rows says nothing about what follows, and the next block is read.
    if (PQntuples(ahead_.get()) < AHEAD) return {error_code::NOT_FOUND, ""};
  }
  ahead_.reset();
  params_.clear();
  params_.number(record_pointer);
  // Outside a read only one row is asked for, since rows read ahead could be changed before they
  // are handed out.
  params_.number(server_->reading() ? AHEAD : 1);
  Failure f;
  Result r = server_->run(after_pointer_sql_, params_, f);
  if (!r) return f;
  if (PQntuples(r.get()) == 0) return {error_code::NOT_FOUND, ""};
  pointer = static_cast<int32_t>(read_row(r.get(), 0, def_, buffer_));
  if (server_->reading()) {
    ahead_ = std::move(r);
    // Row 0 has just gone into the buffer, so the next call starts at row 1; a full block answers
    // 1023 more calls without the server.
    ahead_row_ = 1;
    ahead_from_ = pointer;
  }
  return {};
}

Failure ServerTable::stored_keys(int key, const std::vector<int32_t>& record_pointers,
                                 std::vector<std::pair<int32_t, KeyValue>>& found) {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  // One statement for all of them, an array of the pointers.
  std::string array = "{";
  // Pointers 3, 7 and 12 give {3,7,12}; an empty list gives {}, a valid empty array.
  for (std::size_t i = 0; i < record_pointers.size(); ++i) array += (i ? "," : "") + std::to_string(record_pointers[i]);
  params_.clear();
  params_.text(array + "}");
  Failure f;
  Result r = server_->run(stored_keys_sql_[static_cast<std::size_t>(key)], params_, f);
  if (!r) return f;
  std::unordered_map<int32_t, int> rows;
  // The rows are looked up by pointer, so the order in which the server returns them does not
  // matter.
  for (int i = 0; i < PQntuples(r.get()); ++i)
    rows.emplace(static_cast<int32_t>(integer_value(PQgetvalue(r.get(), i, 0))), i);
  found.reserve(record_pointers.size());
  // found follows the order of record_pointers: a pointer without a row is left out, and one given
  // twice gets two entries.
  for (int32_t p : record_pointers) {
    auto it = rows.find(p);
    if (it == rows.end()) continue;
    KeyValue& v = found.emplace_back(p, KeyValue{}).second;
    v.normalised = true;
    v.parts.resize(k.parts.size());
    // Column 0 is the record pointer, so part j of the key is read from column j + 1.
    for (std::size_t j = 0; j < k.parts.size(); ++j)
      column_part(r.get(), it->second, static_cast<int>(j) + 1, def_.fields[static_cast<std::size_t>(k.parts[j])],
                  v.parts[j]);
  }
  return {};
}

Failure ServerTable::count(int64_t& records) {
  params_.clear();
  Failure f;
  Result r = server_->run(count_sql_, params_, f);
  // records is 0 after a failure as well, so only the returned code tells an empty file from a
  // failed count.
  records = r ? integer_value(PQgetvalue(r.get(), 0, 0)) : 0;
  return f;
}

// Tests the record now in the buffer against each unique key in turn and stops at the first match.
// found is also false when a statement fails, so the returned failure must be checked first.
Failure ServerTable::duplicates(int32_t except, bool& found) {
  found = false;
  for (std::size_t k = 0; k < def_.keys.size(); ++k) {
    const KeyDef& kd = def_.keys[k];
    if (!kd.unique) continue;
    params_.clear();
    bind_key(params_, def_, kd, buffer_key(def_, kd, buffer_));
    // except must be bound after the key's values, as parameters are numbered in the order they
    // are added.
    params_.number(except);
    Failure f;
    Result r = server_->run(duplicate_sql_[k], params_, f);
    if (!r) return f;
    if (PQntuples(r.get()) > 0) {
      found = true;
      return {};
    }
  }
  return {};
}

}  // namespace inv::rt::pg
