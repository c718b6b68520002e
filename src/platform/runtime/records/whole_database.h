#pragma once
// Whole database files, below the record files: a consistent copy taken
// while other copies of the program go on writing, the database's own check
// of a file's structure, and the rows of each table, each done by the
// database's backend.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt {

// Copies the database at `from` into the new file `to` (made 0600; an
// existing one is refused) as one snapshot of committed data; writers
// elsewhere are not held up. 0, or the error code and what went wrong.
Failure copy_database(const std::string& from, const std::string& to);

// What is wrong with the database at path: its own integrity check, and
// whether the program made it (its application id). Empty when nothing is;
// a file that cannot be read at all gives one entry that says why.
std::vector<std::string> database_problems(const std::string& path);

// The number of rows of each of the program's tables in the database.
std::map<std::string, int64_t> table_rows(const std::string& path, Failure& failure);

}  // namespace inv::rt
