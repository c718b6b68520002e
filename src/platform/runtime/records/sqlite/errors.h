#pragma once
// SQLite's results in the run time's error codes: a unique constraint is 40,
// busy and locked 43, a foreign or damaged file (or a table that is not ours)
// 46, a table gone 2, a read-only folder or file 5, a full disk, a failed
// read or write of the disk and other failures 89, each with words that say
// what happened to which file. Only a file that is not the program's says
// "not a data file of this program".
#include <sqlite3.h>

#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt {

// The run-time error code of an SQLite result on the database at path.
Failure map_sqlite(int rc, sqlite3* db, const std::string& path);
// The run-time error code of an errno value met on path.
Failure errno_failure(int err, const std::string& path);

}  // namespace inv::rt
