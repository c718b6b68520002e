#pragma once
// A table of a schema read a block of rows at a time in the order of its
// record numbers, each block a statement of its own, for passes over whole
// tables that must not hold a whole table in memory.
#include <libpq-fe.h>

#include <functional>
#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

class Server;

// Reads "RECNO" and then `columns` (", \"A\"::text, ...": what follows
// RECNO in the select list) of every row, `block` rows a statement; visit
// gets each block's result and its number of rows. 0, or the failure that
// stopped the reading (one of visit's own too).
Failure each_block_by_recno(Server& s, const std::string& table, const std::string& columns, int block,
                            const std::function<Failure(const PGresult* r, int rows)>& visit);

}  // namespace inv::rt::pg
