#pragma once
// The columns the record service keeps beside the fields for the keys: RP,
// equal to RECNO, and K_<field>, the normalised form of a string key part.
// A row written by another program (sqlite3) may lack them or hold others;
// such a record is then in no key, or in the wrong place of one. These read
// every table of a database a row at a time and find or mend them
// (whole_database.h).
#include <cstdint>
#include <functional>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"

namespace inv::rt::sqlite {

// A table's key columns: RP (when it has one) and each K_<field> beside its field.
struct KeyColumns {
  bool rp = false;
  std::vector<std::string> fields;  // each with a column K_<field>
};
KeyColumns key_columns(sqlite3* db, const std::string& table);

// report gets one line for each key column that does not hold what the
// service would write: `INVEN record 12: K_ROOM is x'' for ROOM "Attic", not
// its collation key` (UTF-8); one line instead when the keys were made with
// another collation, as opening the database makes them all again. 0, or the failure that stopped the reading.
Failure each_key_column_problem(const std::string& path, const std::function<void(const std::string&)>& report);

// Writes every such column again from its field, all in one transaction:
// the rows rewritten, or the failure (nothing changed then).
Failure repair_key_columns(const std::string& path, int64_t& repaired);

}  // namespace inv::rt::sqlite
