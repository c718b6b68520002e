#pragma once
// The use lock of a schema (backend.h's UseLock): a session-level advisory
// lock of the server, shared or alone, keyed by the schema's name. Each lock
// is held by a connection of its own, so that locks of one process stand
// apart as the lock files of one process do; the server lets go of it when
// the connection ends, however the program ends.
#include <memory>
#include <string>

#include "platform/runtime/records/backend.h"

namespace inv::rt::pg {

std::unique_ptr<UseLock> lock_use(const std::string& schema, UseLock::Kind kind, int wait_ms, Failure& f);

// After the server came back (a connection was made again): every lock this
// process held is taken again where no one took it meanwhile.
void take_use_locks_again();

}  // namespace inv::rt::pg
