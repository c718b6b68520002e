// Writes through the write rules: each begins a write on the file's
// database (inside the open Transaction, when there is one), runs on the
// table, and ends it. A refused record leaves the Transaction to its caller;
// any other failure dooms it.
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/record_file_impl.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/records/transaction_scope.h"

namespace inv::rt {

namespace {

// A write that failed inside a transaction scope: a refused record (duplicate
// key, a record gone) leaves the scope to its caller; any other failure, or a
// transaction the database ended on its own (lost), dooms it.
void scope_failure(const Failure& f, bool lost) {
  if (!transaction_scope::open()) return;
  bool refused = f.code == error_code::DUPLICATE_KEY || f.code == error_code::NOT_AVAILABLE;
  transaction_scope::failed(f, lost || !refused);
}

}  // namespace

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
  Failure f = c.begin_write();
  if (f.code) {
    scope_failure(f, false);
    return f;
  }
  f = run();
  Failure end = c.end_write(f.code == 0);
  if (f.code) {
    scope_failure(f, !c.scope_intact());
    return f;
  }
  return end;
}

void RecordFile::add() {
  int32_t added = 0;
  write([&] { return impl_->table->insert(added); });
  if (error_ == 0) pointer_ = added;
}

void RecordFile::put() {
  if (check_open() && pointer_ == 0) return fail({error_code::NOT_AVAILABLE, ""});
  write([&] { return impl_->table->rewrite(pointer_); });
}

void RecordFile::del() {
  if (check_open() && pointer_ == 0) return fail({error_code::NOT_AVAILABLE, ""});
  write([&] { return impl_->table->erase(pointer_); });
  if (error_ == 0) tag_queue().untag(tag_file(), pointer_);
}

void RecordFile::begin_writing() {
  if (!check_open()) return;
  if (!transaction_scope::open()) return succeed();
  Failure f = impl_->connection->begin_write();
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
