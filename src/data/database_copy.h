#pragma once
// A database of the inventory copied record for record between backends: a
// server's schema into the SQLite file a backup holds, or such a file onto
// the server. Every file of the database's place (a set's files, or the
// shared ones) goes with its record pointers, and the contents kept beside
// the records with them: one snapshot of `from`, one transaction of `to`,
// which must not hold the files yet.
#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::data {

// from, to: database paths ("DATA/SET00001.db", a file in a backup's
// folder); the place is the one the file name gives (SET.... or SHARED).
rt::Failure copy_database_records(const std::string& from, const std::string& to);

}  // namespace inv::data
