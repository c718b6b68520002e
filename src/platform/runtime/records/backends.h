#pragma once
// The record service's backends (backend.h), for the chooser (backend_for):
// SQLite files (sqlite/) and the chosen PostgreSQL server (postgres/).
#include "platform/runtime/records/backend.h"

namespace inv::rt {

namespace sqlite {
Backend& sqlite_backend();
}

namespace pg {
Backend& server_backend();
}

}  // namespace inv::rt
