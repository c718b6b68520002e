#pragma once
// What an SQLite database holds: the program's tables, a table's indexes,
// and whether the program made the database (its application id).
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt {

// The application id every database of the program carries ("inv1").
constexpr int APPLICATION_ID = 0x696E7631;

// Runs a statement that gives rows of one text column, ?1 bound to bind
// unless it is empty: SQLITE_OK, or the SQLite result that failed.
int text_rows(sqlite3* db, const std::string& sql, std::vector<std::string>& rows, const std::string& bind = {});
// The names of the program's tables (SQLite's own, the facts table and the
// find index's left out), in order.
int program_tables(sqlite3* db, std::vector<std::string>& names);
// Reads each of the program's tables of the database at path, all in one
// read transaction: visit gets the connection and the table's name and
// answers SQLITE_OK to go on. 0, or the failure that stopped the reading.
Failure read_each_table(const std::string& path, const std::function<int(sqlite3*, const std::string&)>& visit);
// Tables of that name (0 or 1); with an empty name every table the program
// made; -1 when the database cannot be read.
int tables_named(sqlite3* db, const std::string& name);
// The names of the indexes of a table into names: SQLITE_OK or why not.
int index_names(sqlite3* db, const std::string& table, std::vector<std::string>& names);
// The columns of an index, in order (none when there is no such index).
int index_columns(sqlite3* db, const std::string& index, std::vector<std::string>& columns);

// Only reads: 0, or why the database at path is not one of the program's
// (objects in it, but not its application id).
Failure check_ours(sqlite3* db, const std::string& path);
// Marks a database the program creates tables in as its own, so that any
// other is refused unchanged.
int mark_ours(sqlite3* db);

}  // namespace inv::rt
