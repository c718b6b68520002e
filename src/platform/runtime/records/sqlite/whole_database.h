#pragma once
// Whole SQLite database files (whole_database.h): a copy by SQLite's online
// backup, one read transaction of the source; the file's integrity_check
// and application id; the rows of each table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt::sqlite {

Failure copy_database(const std::string& from, const std::string& to);
std::vector<std::string> database_problems(const std::string& path);
std::map<std::string, int64_t> table_rows(const std::string& path, Failure& failure);

}  // namespace inv::rt::sqlite
