#pragma once
// The SQLite backend (backend.h): a database file per database name.
#include "platform/runtime/records/backend.h"

namespace inv::rt::sqlite {

Backend& sqlite_backend();

}  // namespace inv::rt::sqlite
