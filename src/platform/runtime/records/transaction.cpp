/*
 * Ties the shared transaction scope to an object's lifetime: each Transaction enters one level and
 * leaves it once, by commit or else in the destructor as a rollback.
 */
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/transaction_scope.h"

namespace inv::rt {

Transaction::Transaction() : outer_(!transaction_scope::open()) { transaction_scope::enter(); }

Transaction::~Transaction() {
  if (!left_) transaction_scope::leave(false);
}

void Transaction::commit() {
  if (left_) return;
  left_ = true;
  // Read before leave, because the outermost leave clears the flag.
  bool doomed = transaction_scope::doomed();
  error_ = transaction_scope::leave(true).code;
  committed_ = error_ == 0 && !doomed;
}

}  // namespace inv::rt
