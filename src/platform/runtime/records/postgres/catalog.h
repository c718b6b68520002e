#pragma once
// What a schema on the server holds: whether it is the program's (its
// comment carries the program's mark), its tables and a table's indexes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

class Server;

// The mark in the comment of every schema the program makes ("inv1").
inline constexpr const char* SCHEMA_MARK = "inv1";
// The first key of the program's advisory locks: a database's write lock,
// and its use lock (backend.h's UseLock); the second is lock_key(schema).
inline constexpr int WRITE_LOCK_CLASS = 0x696E7631;
inline constexpr int USE_LOCK_CLASS = 0x696E7632;
int32_t lock_key(const std::string& schema);

// "name" as an SQL identifier.
std::string quoted_name(const std::string& name);
// 'text' as an SQL literal (only for the program's own names).
std::string quoted_literal(const std::string& text);

// Makes sure the connection's schema is there and the program's: 0; 2 when
// it is missing and create is false; 46 when it holds objects of another.
Failure schema_ready(Server& s, bool create);
// The names of the program's tables in the schema (the facts table and the
// find index's left out), in order.
Failure program_tables(Server& s, std::vector<std::string>& names);
// The tables of that name in the schema (0 or 1), -1 when it cannot be read.
int tables_named(Server& s, const std::string& name);
Failure index_names(Server& s, const std::string& table, std::vector<std::string>& names);
// The columns of a table in order; none when the schema has no such table.
Failure column_names(Server& s, const std::string& table, std::vector<std::string>& names);

// The text columns of a table of records (the fields and the memos; the key
// columns are bytea); none for a table without records (file contents).
Failure record_text_columns(Server& s, const std::string& table, std::vector<std::string>& names);

// An index of a table as the server holds it.
struct IndexFound {
  std::string name;
  std::vector<std::string> columns;  // its key columns, then any it includes
  std::string statement;             // CREATE [UNIQUE] INDEX ...
  bool unique = false, primary = false;
};
Failure table_indexes(Server& s, const std::string& table, std::vector<IndexFound>& found);

// A table's key columns: RP (when it has one) and each K_<field> beside its field.
struct KeyColumns {
  bool rp = false;
  std::vector<std::string> fields;  // each with a column K_<field>
};
KeyColumns key_columns(Server& s, const std::string& table, Failure& f);
// Every write to a table, by any program, tells the schema's channel
// (connection.h, change_channel) when it commits: a trigger on each table,
// its function in the schema. Made with the table; a table without it gets
// it when it opens (inside a write of its own).
Failure make_change_trigger(Server& s, const std::string& table);
Failure ensure_change_trigger(Server& s, const std::string& table);

// The schemas the program made on the server, in order.
Failure program_schemas(Server& s, std::vector<std::string>& names);

}  // namespace inv::rt::pg
