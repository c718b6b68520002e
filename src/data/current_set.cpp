#include "data/current_set.h"

#include "data/databases.h"
#include "data/fil_stp.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

namespace {

struct Current {
  int32_t set = 1;
  std::unique_ptr<rt::UseLock> hold;
};

// Left for the process to free: the kernel lets go of the lock at its end.
Current& current() {
  static auto* c = new Current;
  return *c;
}

std::unique_ptr<rt::UseLock> hold(int32_t set, rt::UseLock::Kind kind, int wait_ms) {
  rt::Failure ignored;
  return rt::lock_database_use(set_database_relative(set), kind, wait_ms, ignored);
}

}  // namespace

int32_t current_set() { return current().set; }

std::unique_ptr<rt::UseLock> hold_set(int32_t set, int wait_ms) { return hold(set, rt::UseLock::Kind::Shared, wait_ms); }

std::unique_ptr<rt::UseLock> hold_set_alone(int32_t set) { return hold(set, rt::UseLock::Kind::Alone, 0); }

void make_current(int32_t set, std::unique_ptr<rt::UseLock> held) {
  Current& c = current();
  c.set = set;
  c.hold = std::move(held);
  form_set_names(set);
}

}  // namespace inv::data
