// Adds, rewrites and deletes, each inside a write its connection has begun,
// and the identifiers of new records, decided there. A unique key that
// refuses a record is 40 and leaves the transaction as it was: an add says
// so by adding nothing (ON CONFLICT DO NOTHING); a rewrite that changes a
// unique key's part inside a Transaction runs under a savepoint, as a failed
// statement would end the transaction on the server. A rewrite nothing can
// refuse is sent without waiting (Server::run_later): a rule that rewrites
// many records costs a round trip a record, the read of the next one.
#include <algorithm>
#include <optional>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/server_table.h"

namespace inv::rt::pg {

namespace {

std::string identifier_slot(const FileDef& def, int key) { return def.label + " " + std::to_string(key); }

}  // namespace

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

Failure ServerTable::next_identifier(int key, int64_t& next) {
  // Read once while the write lock holds; the adds made meanwhile move it on.
  auto [known, added] = server_->next_identifier.try_emplace(identifier_slot(def_, key), 0);
  if (!added) {
    next = known->second;
    return {};
  }
  Failure f;
  Result r = server_->run(sql_.highest_sql(key), {}, f);
  if (!r) {
    server_->next_identifier.erase(identifier_slot(def_, key));
    return f;
  }
  next = PQntuples(r.get()) > 0 ? std::max<int64_t>(0, integer_value(PQgetvalue(r.get(), 0, 0))) + 1 : 1;
  server_->next_identifier[identifier_slot(def_, key)] = next;
  return {};
}

Failure ServerTable::added(int32_t pointer) {
  server_->wrote();
  if (Failure f = find_.added(pointer); f.code) return f;
  // Identifiers decided in this write stay above every one stored.
  for (int k = 0; k < static_cast<int>(def_.keys.size()); ++k) {
    auto known = server_->next_identifier.find(identifier_slot(def_, k));
    if (known == server_->next_identifier.end()) continue;
    const FieldDef& id = def_.fields[static_cast<std::size_t>(def_.keys[static_cast<std::size_t>(k)].parts.front())];
    known->second = std::max<int64_t>(known->second, static_cast<int64_t>(field_number(id, buffer_)) + 1);
  }
  return {};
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
  for (const FieldDef& field : def_.fields) bind_field(params_, field, buffer_);
  for (int fi : sql_.shape().normalised()) bind_normalised(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  Failure f;
  Result r = server_->run(insert_sql_, params_, f);
  if (!r) return f;
  // Record pointers come from the table's sequence, which never goes back,
  // so a pointer kept in a tag queue never names another record.
  if (PQntuples(r.get()) == 0) return {error_code::DUPLICATE_KEY, ""};
  const auto p = static_cast<int32_t>(integer_value(PQgetvalue(r.get(), 0, 0)));
  if ((f = added(p)).code) return f;
  pointer = p;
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
  for (const FieldDef& field : def_.fields) bind_field(params_, field, buffer_);
  for (int fi : sql_.shape().normalised()) bind_normalised(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  Result r = server_->run(insert_as_sql_, params_, f);
  if (!r) return f;
  if (PQntuples(r.get()) == 0) return {error_code::DUPLICATE_KEY, ""};
  return added(pointer);
}

Failure ServerTable::rewrite(int32_t pointer) { return store(pointer, nullptr); }

Failure ServerTable::read_and_rewrite(int32_t pointer, const std::function<void()>& edit) {
  return store(pointer, &edit);
}

Failure ServerTable::store(int32_t pointer, const std::function<void()>* edit) {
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
  std::optional<std::string> indexed_text;
  if (edit) {
    // What the edit changed of the record as read.
    read_row(stored.get(), 0, def_, buffer_);
    const RecordCopy as_read(def_, buffer_);
    if (find_.kept(f)) indexed_text = find_.text();
    if (f.code) return f;
    (*edit)();
    changed = as_read.changed_fields(buffer_);
  } else {
    for (std::size_t i = 0; i < def_.fields.size(); ++i)
      if (!stored_as(stored.get(), 0, static_cast<int>(i) + 1, def_.fields[i], buffer_))
        changed.push_back(static_cast<int>(i));
    if (!changed.empty() && find_.kept(f)) {
      RecordCopy mine(def_, buffer_);
      read_row(stored.get(), 0, def_, buffer_);
      indexed_text = find_.text();
      mine.restore(buffer_);
    }
    if (f.code) return f;
  }
  if (changed.empty()) return {};
  std::string which(def_.fields.size(), '0');
  for (int i : changed) which[static_cast<std::size_t>(i)] = '1';
  std::string& sql = updates_[which];
  if (sql.empty()) sql = sql_.update_sql(changed);
  params_.clear();
  for (int fi : changed) bind_field(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_);
  for (int fi : sql_.shape().normalised())
    if (which[static_cast<std::size_t>(fi)] == '1')
      bind_normalised(params_, def_.fields[static_cast<std::size_t>(fi)], buffer_, scratch_);
  params_.number(pointer);
  bool refusable = false;
  for (const KeyDef& k : def_.keys)
    if (k.unique && std::any_of(k.parts.begin(), k.parts.end(), [&](int p) { return which[static_cast<std::size_t>(p)] == '1'; }))
      refusable = true;
  if (refusable) {
    // Its refusal is this rewrite's answer: it waits for it.
    const bool guarded = server_->in_scope();
    if (guarded && (f = server_->exec("SAVEPOINT rewrite")).code) return f;
    server_->run(sql, params_, f);
    if (guarded)
      server_->exec(f.code == error_code::DUPLICATE_KEY ? "ROLLBACK TO SAVEPOINT rewrite" : "RELEASE SAVEPOINT rewrite");
  } else {
    f = server_->run_later(sql, params_);
  }
  if (f.code) return f;
  server_->wrote();
  return indexed_text ? find_.replaced(pointer, *indexed_text) : Failure{};
}

Failure ServerTable::erase(int32_t pointer) {
  ahead_.reset();
  params_.clear();
  params_.number(pointer);
  Failure f;
  Result r = server_->run(delete_sql_, params_, f);
  if (!r) return f;
  if (std::string(PQcmdTuples(r.get())) == "0") return {error_code::NOT_AVAILABLE, ""};
  server_->wrote();
  return find_.removed(pointer);
}

}  // namespace inv::rt::pg
