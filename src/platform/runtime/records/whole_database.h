#pragma once
// Whole database files, below the record files: a consistent copy taken
// while other copies of the program go on writing, the database's own check
// of a file's structure, and the rows of each table, each done by the
// database's backend.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/failure.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

// A file to copy record by record: its layout and a buffer of its record type.
struct FileToCopy {
  const FileDef* def;
  void* buffer;
};
// Copies the files' records from the database `from` into the new database
// `to`, whichever backends keep them (a server's inventory into an SQLite
// file of a backup, or back), record pointers kept: one snapshot of `from`
// (REPEATABLE READ on a server), one transaction of `to`. A file `from`
// lacks is left out. The contents kept beside the records go with them.
Failure copy_records(const std::string& from, const std::string& to, const std::vector<FileToCopy>& files);

// The inventory's databases on the chosen server, as the paths they stand
// for in the working directory ("DATA/SET00001.db"), in order; none when no
// server is chosen.
std::vector<std::string> server_databases(Failure& failure);

// On the chosen server, in one transaction that waits for the writes under
// way in each: the databases `gone` removed (those it lacks are no matter),
// then each database of `moves` given the name beside it ("DATA/NEW.db" to
// "DATA/SET00001.db"). A failure changes nothing.
Failure replace_server_databases(const std::vector<std::string>& gone,
                                 const std::vector<std::pair<std::string, std::string>>& moves);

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

// The key columns kept beside the fields (RP, K_<field>) that do not hold
// what the record service would write, as a row written by another program
// may leave them: report gets one line for each (UTF-8). 0, or the failure
// that stopped the reading.
Failure key_column_problems(const std::string& path, const std::function<void(const std::string&)>& report);
// Writes every such column again from its field, all in one transaction:
// the rows rewritten, or the failure (nothing changed then).
Failure repair_key_columns(const std::string& path, int64_t& repaired);

// The fields whose stored text is not well-formed UTF-8, as another program
// may have written it: report gets one line for each, naming the record,
// the field and the byte where it goes wrong. 0, or the failure that
// stopped the reading.
Failure text_problems(const std::string& path, const std::function<void(const std::string&)>& report);

}  // namespace inv::rt
