#pragma once
// The find index's tables in a schema (find_index.h) as its makers, its
// checks and the write rules name them.
#include <cstdint>
#include <string>

#include "platform/runtime/records/failure.h"
#include "platform/runtime/records/record.h"

namespace inv::rt::pg {

class Server;

std::string find_table(const Server& s);        // "schema"."FIND"
std::string find_files_table(const Server& s);  // "schema"."FIND_FILES"
// Whether the schema has the index's tables: -1 when it cannot be read.
int find_tables_present(Server& s);
// Makes the tables when they are missing, inside a write; the GIN index
// only with trigram_index (a whole index is filled first, indexed after).
Failure make_find_tables(Server& s, bool trigram_index);
// Records that the index keeps the file as the program makes its texts now.
Failure keep_file(Server& s, const FileDef& def);
// $1 the record's find_order, $2 its text, $3 the text's hash: its entry,
// added or replaced.
std::string find_upsert_sql(const Server& s);
// The same for a block: $1 bigint[], $2 text[], $3 bigint[].
std::string find_block_upsert_sql(const Server& s);

}  // namespace inv::rt::pg
