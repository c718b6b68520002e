#pragma once
// The collation the key columns of a schema were made with, as for SQLite
// (sqlite/key_version.h): a row of the schema's DATABASE_FACTS names it, and
// when it is not the running collator's every key column of every table is
// made again in one transaction, with the progress shown. The keys are the
// program's own (ICU's sort keys), so they are computed here and written a
// block of rows a statement; the unique indexes are built again at once,
// the others when their table opens.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

class Server;

constexpr const char* FACTS_TABLE = "DATABASE_FACTS";

// The version the schema's key columns were made with: "" when it records none.
Failure stored_key_version(Server& s, std::string& version);

// Inside a write: makes every key column again when the schema's version is
// not the running one and records the running one (a new schema just records
// it); rows: how many rows had their key columns made again.
Failure settle_key_version(Server& s, int64_t* rows = nullptr);

// At open: the same in a write of its own, when the schema needs it; a
// connection that found the keys current does not look again.
Failure ensure_key_version(Server& s);

// Writes the key columns (K_<field> of each field named) of the rows given
// from their fields, a block a statement: recnos and, for each field, the
// keys of those rows in the same order.
Failure write_key_columns(Server& s, const std::string& table, const std::vector<std::string>& fields,
                          const std::vector<int64_t>& recnos, const std::vector<std::vector<std::string>>& keys);

}  // namespace inv::rt::pg
