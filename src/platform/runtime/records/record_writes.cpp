// Writes through the write rules: each begins a write on the file's
// database (inside the open Transaction, when there is one), runs on the
// table, and ends it. A refused record leaves the Transaction to its caller;
// any other failure dooms it. A rewrite or a delete first reads the stored
// record again inside the write and refuses it when another program changed
// it since this file read it.
#include <algorithm>
#include <chrono>

#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/record_file_impl.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/records/transaction_scope.h"

namespace inv::rt {

namespace {

// A write that failed inside a transaction scope: a refused record (duplicate
// key, a record gone or changed elsewhere) leaves the scope to its caller;
// any other failure, or a transaction the database ended on its own (lost),
// dooms it.
void scope_failure(const Failure& f, bool lost) {
  if (!transaction_scope::open()) return;
  bool refused = f.code == error_code::DUPLICATE_KEY || f.code == error_code::NOT_AVAILABLE ||
                 f.code == error_code::CHANGED;
  transaction_scope::failed(f, lost || !refused);
}

}  // namespace

Failure RecordFile::begin_write() {
  Failure f;
  do f = impl_->connection->begin_write();
  while (retry_when_busy(f, database()));
  return f;
}

void RecordFile::write(const std::function<Failure()>& run) {
  if (!check_open()) return;
  Failure f = write_once(run);
  // A connection to a server that broke before the write was committed, and
  // was made again: nothing was written, and a write on its own runs again.
  // Inside a Transaction the writes before it are gone too: the rule fails.
  if (f.code == error_code::RECONNECTED && !transaction_scope::open()) f = write_once(run);
  if (f.code) return fail(f);
  succeed();
}

Failure RecordFile::write_once(const std::function<Failure()>& run) {
  Connection& c = *impl_->connection;
  Failure f = begin_write();
  if (f.code) {
    scope_failure(f, false);
    return f;
  }
  f = run();
  // When it was written, while the lock still holds: the order of commits.
  if (f.code == 0 && write_watcher()) impl_->written_at = std::chrono::steady_clock::now().time_since_epoch().count();
  Failure end = c.end_write(f.code == 0);
  if (f.code) {
    scope_failure(f, !c.scope_intact());
    return f;
  }
  return end;
}

Failure RecordFile::compare_stored() {
  Impl& m = *impl_;
  if (!as_read()) return {};
  // Read under the lock that is still held: no other program wrote since.
  if (m.as_read_under != 0 && m.as_read_under == m.connection->write_lock_held()) return {};
  RecordCopy mine(def_, buffer_);
  int32_t found = 0;
  Failure f = m.table->get(pointer_, found);
  if (f.code == error_code::NOT_FOUND)
    f = {error_code::CHANGED, "another program deleted the record"};
  else if (f.code == 0 && !RecordCopy(def_, buffer_).same(*m.as_read))
    f = {error_code::CHANGED, "another program changed the record"};
  mine.restore(buffer_);
  return f;
}

void RecordFile::add() {
  int32_t added = 0;
  write([&] { return impl_->table->insert(added); });
  if (error_ != 0) return;
  pointer_ = added;
  keep_as_read(true);
  watched(CommittedWrite::Kind::Add);
}

void RecordFile::add_numbered(const Key& id_key) {
  const FieldDef& id = def_.fields[static_cast<std::size_t>(id_key.def().parts.front())];
  const double before = field_number(id, buffer_);
  int32_t added = 0;
  write([&] {
    // Decided under the write lock: no other program can add between it and the insert.
    int64_t next = 0;
    if (Failure f = impl_->table->next_identifier(id_key.index, next); f.code) return f;
    set_field_number(id, buffer_, static_cast<double>(next));
    return impl_->table->insert(added);
  });
  if (error_ != 0) {
    set_field_number(id, buffer_, before);
    return;
  }
  pointer_ = added;
  keep_as_read(true);
  watched(CommittedWrite::Kind::Add);
}

void RecordFile::put() {
  if (check_open() && pointer_ == 0) return fail({error_code::NOT_AVAILABLE, ""});
  // A Snapshot elsewhere holds this record: what the rewrite changes is passed on to it.
  std::optional<RecordCopy> before;
  const int32_t p = pointer_;
  const auto& held = impl_->snapshots;
  if (as_read() && std::any_of(held.begin(), held.end(), [p](const Snapshot* s) { return s->pointer_ == p; }))
    before.emplace(*as_read());
  write([&] {
    if (Failure f = compare_stored(); f.code) return f;
    return impl_->table->rewrite(pointer_);
  });
  if (error_ != 0) return;
  keep_as_read(true);
  watched(CommittedWrite::Kind::Rewrite);
  if (before) follow_own_rewrite(*before);
}

void RecordFile::change(int32_t record_pointer, const std::function<void()>& edit) {
  // A Snapshot elsewhere holds this record (a form has it in hand): what the
  // edit changes is passed on to it, as for put().
  const auto& held = impl_->snapshots;
  const bool in_hand = std::any_of(held.begin(), held.end(), [&](const Snapshot* s) { return s->pointer_ == record_pointer; });
  std::optional<RecordCopy> before;
  write([&] {
    return impl_->table->read_and_rewrite(record_pointer, [&] {
      if (in_hand) before.emplace(def_, buffer_);
      edit();
    });
  });
  if (error_ != 0) return;
  pointer_ = record_pointer;
  keep_as_read(true);
  watched(CommittedWrite::Kind::Rewrite);
  if (before) follow_own_rewrite(*before);
}

void RecordFile::del() {
  if (check_open() && pointer_ == 0) return fail({error_code::NOT_AVAILABLE, ""});
  write([&] {
    if (Failure f = compare_stored(); f.code) return f;
    return impl_->table->erase(pointer_);
  });
  if (error_ != 0) return;
  tag_queue().untag(tag_file(), pointer_);
  impl_->as_read_kept = false;
  watched(CommittedWrite::Kind::Delete);
}

void RecordFile::watched(CommittedWrite::Kind kind) {
  if (!write_watcher()) return;
  CommittedWrite w{kind, path(), def_.label, pointer_, impl_->written_at, std::nullopt};
  if (kind == CommittedWrite::Kind::Remove) {
    w.pointer = 0;
    w.order = std::chrono::steady_clock::now().time_since_epoch().count();
  }
  if (kind == CommittedWrite::Kind::Add || kind == CommittedWrite::Kind::Rewrite) w.record.emplace(def_, buffer_);
  transaction_scope::after_commit([w = std::move(w)] {
    if (write_watcher()) write_watcher()(w);
  });
}

void RecordFile::verify() {
  if (!check_open()) return;
  if (!as_read()) return succeed();
  Failure f = compare_stored();
  if (f.code) return fail(f);
  // As good as read now: under the lock held, the put need not look again.
  impl_->as_read_under = impl_->connection->write_lock_held();
  succeed();
}

void RecordFile::follow_own_rewrite(const RecordCopy& before) {
  Impl& m = *impl_;
  const int32_t p = pointer_;
  // What the rewrite changed: the fields the buffer held apart from the
  // record as read.
  const RecordCopy& written = *m.as_read;
  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(def_.fields.size()); ++i)
    if (!written.same(i, before)) changed.push_back(i);
  if (changed.empty()) return;
  std::weak_ptr<int> alive = m.life;
  auto follow = [this, alive, p, written, changed] {
    if (alive.expired()) return;
    auto into = [&](RecordCopy& copy) {
      for (int i : changed) copy.take_field(i, written);
    };
    Impl& f = *impl_;
    // The holder's Snapshot may have put its record back already.
    if (pointer_ == p && f.as_read_kept) into(*f.as_read);
    for (Snapshot* s : f.snapshots)
      if (s->pointer_ == p && s->as_read_) into(*s->as_read_);
  };
  transaction_scope::after_commit(std::move(follow));
}

void RecordFile::begin_writing() {
  if (!check_open()) return;
  if (!transaction_scope::open()) return succeed();
  Failure f = begin_write();
  if (f.code) {
    scope_failure(f, false);
    return fail(f);
  }
  succeed();
}

void RecordFile::flush() {
  if (!check_open()) return;
  impl_->connection->flush();
  succeed();
}

}  // namespace inv::rt
