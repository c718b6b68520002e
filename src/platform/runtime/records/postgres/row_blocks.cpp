/*
 * Walks a table by asking each time for the rows above the last RECNO seen, so visit may change
 * other columns of its rows without the walk losing its place.
 */
#include "platform/runtime/records/postgres/row_blocks.h"

#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/row_codec.h"

namespace inv::rt::pg {

Failure each_block_by_recno(Server& s, const std::string& table, const std::string& columns, int block,
                            const std::function<Failure(const PGresult* r, int rows)>& visit) {
  const std::string sql = "SELECT \"RECNO\"" + columns + " FROM " + s.table(table) +
                          " WHERE \"RECNO\" > $1::bigint ORDER BY \"RECNO\" LIMIT " + std::to_string(block);
  for (int64_t after = 0;;) {
    Params p;
    p.number(after);
    Failure f;
    Result r = s.run(sql, p, f);
    if (!r) return f;
    const int rows = PQntuples(r.get());
    if (rows > 0 && (f = visit(r.get(), rows)).code) return f;
    // A short block is the last. With 8192 rows and a block of 4096, a third statement returns
    // none, and the walk ends without calling visit.
    if (rows < block) return {};
    after = integer_value(PQgetvalue(r.get(), rows - 1, 0));
  }
}

}  // namespace inv::rt::pg
