// Adds, rewrites and deletes, each inside a write its connection has begun.
// A unique key that refuses a record is 40 and leaves the transaction as it
// was: an add says so by adding nothing (ON CONFLICT DO NOTHING); a rewrite
// that changes a unique key's part inside a Transaction runs under a
// savepoint, as a failed statement would end the transaction on the server.
#include <algorithm>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/server_table.h"

namespace inv::rt::pg {

const std::string& ServerTable::sequence(Failure& f) {
  auto it = server_->sequences.find(def_.label);
  if (it != server_->sequences.end()) return it->second;
  params_.clear();
  params_.text(sql_.table());
  Result r = server_->run("SELECT pg_get_serial_sequence($1, 'RECNO')", params_, f);
  static const std::string none;
  if (!r) return none;
  return server_->sequences[def_.label] = PQgetvalue(r.get(), 0, 0);
}

Failure ServerTable::insert(int32_t& pointer) {
  ahead_.reset();
  if (insert_sql_.empty()) {
    Failure f;
    const std::string& seq = sequence(f);
    if (f.code) return f;
    insert_sql_ = sql_.insert_sql(seq);
  }
  params_.clear();
  for (const FieldDef& field : def_.fields) bind_field(params_, field, buffer_, scratch_);
  for (int fi : sql_.shape().normalised()) bind_normalised(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  Failure f;
  Result r = server_->run(insert_sql_, params_, f);
  if (!r) return f;
  // Record pointers come from the table's sequence, which never goes back,
  // so a pointer kept in a tag queue never names another record.
  if (PQntuples(r.get()) == 0) return {error_code::DUPLICATE_KEY, ""};
  pointer = static_cast<int32_t>(integer_value(PQgetvalue(r.get(), 0, 0)));
  return {};
}

Failure ServerTable::insert_as(int32_t pointer) {
  ahead_.reset();
  Failure f;
  const std::string& seq = sequence(f);
  if (f.code) return f;
  if (insert_as_sql_.empty()) insert_as_sql_ = sql_.insert_as_sql(seq);
  params_.clear();
  params_.number(pointer);
  for (const FieldDef& field : def_.fields) bind_field(params_, field, buffer_, scratch_);
  for (int fi : sql_.shape().normalised()) bind_normalised(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  Result r = server_->run(insert_as_sql_, params_, f);
  if (r && PQntuples(r.get()) == 0) return {error_code::DUPLICATE_KEY, ""};
  return f;
}

Failure ServerTable::rewrite(int32_t pointer) {
  // Only the columns whose stored value differs from the buffer's are
  // written; a rewrite that changes nothing writes nothing.
  ahead_.reset();
  params_.clear();
  params_.number(pointer);
  Failure f;
  Result stored = server_->run(by_pointer_sql_, params_, f);
  if (!stored) return f;
  if (PQntuples(stored.get()) == 0) return {error_code::NOT_AVAILABLE, ""};
  std::vector<int> changed;
  std::string which(def_.fields.size(), '0');
  for (std::size_t i = 0; i < def_.fields.size(); ++i) {
    if (stored_as(stored.get(), 0, static_cast<int>(i) + 1, def_.fields[i], buffer_, scratch_)) continue;
    changed.push_back(static_cast<int>(i));
    which[i] = '1';
  }
  if (changed.empty()) return {};
  std::string& sql = updates_[which];
  if (sql.empty()) sql = sql_.update_sql(changed);
  params_.clear();
  for (int fi : changed) bind_field(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  for (int fi : sql_.shape().normalised())
    if (which[static_cast<std::size_t>(fi)] == '1')
      bind_normalised(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  params_.number(pointer);
  bool refusable = false;
  for (const KeyDef& k : def_.keys)
    if (k.unique && std::any_of(k.parts.begin(), k.parts.end(), [&](int p) { return which[static_cast<std::size_t>(p)] == '1'; }))
      refusable = true;
  const bool guarded = refusable && server_->in_scope();
  if (guarded && (f = server_->exec("SAVEPOINT rewrite")).code) return f;
  server_->run(sql, params_, f);
  if (guarded) server_->exec(f.code == error_code::DUPLICATE_KEY ? "ROLLBACK TO SAVEPOINT rewrite" : "RELEASE SAVEPOINT rewrite");
  return f;
}

Failure ServerTable::erase(int32_t pointer) {
  ahead_.reset();
  params_.clear();
  params_.number(pointer);
  Failure f;
  Result r = server_->run(delete_sql_, params_, f);
  if (!r) return f;
  if (std::string(PQcmdTuples(r.get())) == "0") return {error_code::NOT_AVAILABLE, ""};
  return {};
}

}  // namespace inv::rt::pg
