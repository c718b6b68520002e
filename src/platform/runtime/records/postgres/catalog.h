#pragma once
// What a schema on the server holds: whether it is the program's (its
// comment carries the program's mark), its tables and a table's indexes.
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

class Server;

// The mark in the comment of every schema the program makes ("inv1").
inline constexpr const char* SCHEMA_MARK = "inv1";
// The first key of the program's advisory locks: a database's write lock.
inline constexpr int WRITE_LOCK_CLASS = 0x696E7631;

// "name" as an SQL identifier.
std::string quoted_name(const std::string& name);
// 'text' as an SQL literal (only for the program's own names).
std::string quoted_literal(const std::string& text);

// Makes sure the connection's schema is there and the program's: 0; 2 when
// it is missing and create is false; 46 when it holds objects of another.
Failure schema_ready(Server& s, bool create);
// The names of the program's tables in the schema, in order.
Failure program_tables(Server& s, std::vector<std::string>& names);
// The tables of that name in the schema (0 or 1), -1 when it cannot be read.
int tables_named(Server& s, const std::string& name);
Failure index_names(Server& s, const std::string& table, std::vector<std::string>& names);
// The schemas the program made on the server, in order.
Failure program_schemas(Server& s, std::vector<std::string>& names);

}  // namespace inv::rt::pg
