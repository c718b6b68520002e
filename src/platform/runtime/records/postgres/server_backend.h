#pragma once
// The PostgreSQL backend (backend.h) over the chosen server (server_choice.h).
#include "platform/runtime/records/backend.h"

namespace inv::rt::pg {

Backend& server_backend();

}  // namespace inv::rt::pg
