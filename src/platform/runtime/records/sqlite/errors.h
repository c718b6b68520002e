#pragma once
// SQLite's results in the run time's error codes: a unique constraint is 40,
// busy 43, a foreign or damaged file 46, a read-only folder or file 5, a
// full disk and other failures to write 89, each with words that say what
// happened to which file.
#include <sqlite3.h>

#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt {

// The run-time error code of an SQLite result on the database at path.
Failure map_sqlite(int rc, sqlite3* db, const std::string& path);
// The run-time error code of an errno value met on path.
Failure errno_failure(int err, const std::string& path);

}  // namespace inv::rt
