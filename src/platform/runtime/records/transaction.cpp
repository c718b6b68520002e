#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/record_file.h"

namespace inv::rt {

Transaction::Transaction() : outer_(!Database::scope_open()) { Database::scope_enter(); }

Transaction::~Transaction() {
  if (!left_) Database::scope_leave(false);
}

void Transaction::commit() {
  if (left_) return;
  left_ = true;
  bool doomed = Database::scope_doomed();
  error_ = Database::scope_leave(true).code;
  committed_ = error_ == 0 && !doomed;
}

}  // namespace inv::rt
