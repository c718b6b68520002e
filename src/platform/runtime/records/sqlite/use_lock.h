#pragma once
// The use lock of a database file: a lock file beside it ("SET00001.lock"
// beside "SET00001.db"), locked with flock(2).
#include <memory>
#include <string>

#include "platform/runtime/records/backend.h"

namespace inv::rt::sqlite {

std::unique_ptr<UseLock> lock_use(const std::string& database, UseLock::Kind kind, int wait_ms, Failure& f);

}  // namespace inv::rt::sqlite
