#pragma once
// The collation the key columns were made with. Collation keys made by one
// ICU version do not compare with another's, and a database made before the
// key columns held collation keys holds upper-cased text: a database records
// the version its keys were made with (a row of its facts table), and when it
// is not the running one every key column of every table is made again in
// one transaction, with the progress shown: the unique indexes with them, the
// others when their table opens (sqlite_backend.cpp builds what is missing).
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt {

class Database;

// The table of the database's own facts; never one of the program's files.
constexpr const char* FACTS_TABLE = "DATABASE_FACTS";

// The collation version the database's key columns were made with: "" when
// it records none. SQLITE_OK or the failing result.
int stored_key_version(sqlite3* db, std::string& version);

// Inside a write: makes every key column again when the database's version
// is not the running one and records the running one (a new database just
// records it). 0, or the failure (the caller rolls back); rows: how many
// rows had their key columns made again.
Failure settle_key_version(Database& db, int64_t* rows = nullptr);

// At open: the same in a write of its own, when the database needs it; a
// connection that found the keys current does not look again.
Failure ensure_key_version(Database& db);

}  // namespace inv::rt
