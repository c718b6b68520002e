/*
 * Looks through the text columns of a schema's program tables for values that are not valid UTF-8.
 * each_text_problem opens the schema and goes table by table; each_bad_text reads a table in
 * blocks and hands a message for each bad value to the caller's report. Bad text is not a failure:
 * the returned Failure concerns the check itself.
 */
#include "platform/runtime/records/postgres/text_columns.h"

#include <vector>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/row_blocks.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::pg {

namespace {

constexpr int BLOCK = 4096;

Failure each_bad_text(Server& s, const std::string& table, const std::vector<std::string>& columns,
                      const std::function<void(const std::string&)>& report) {
  // The bytes as stored: a text column would be refused on its way to the
  // connection's UTF8 where it is not UTF-8.
  std::string selected;
  for (const std::string& c : columns) selected += ", convert_to(" + quoted_name(c) + ", getdatabaseencoding())";
  std::string text;
  return each_block_by_recno(s, table, selected, BLOCK, [&](const PGresult* r, int rows) {
    for (int i = 0; i < rows; ++i) {
      const int64_t recno = integer_value(PQgetvalue(r, i, 0));
      for (std::size_t j = 0; j < columns.size(); ++j) {
        // Column 0 is the record number, so columns[j] is found at j + 1.
        const int c = static_cast<int>(j) + 1;
        bytea_into(text, PQgetvalue(r, i, c), PQgetlength(r, i, c));
        const std::size_t bad = text::first_invalid(text);
        // Only the first bad byte of a value is reported, counted from 1: an offset of 2 is shown
        // as byte 3.
        if (bad != text::NONE)
          report(table + " record " + std::to_string(recno) + ": " + columns[j] + " is not UTF-8 from byte " +
                 std::to_string(bad + 1));
      }
    }
    return Failure{};
  });
}

}  // namespace

Failure each_text_problem(const std::string& schema, const std::function<void(const std::string&)>& report) {
  Failure f;
  auto s = Server::open(schema, false, f);
  if (!s) return f;
  // One snapshot for the whole check.
  const bool together = s->begin_reading();
  std::vector<std::string> tables, columns;
  f = program_tables(*s, tables);
  // The first failure ends the loop but still reaches end_reading below.
  for (std::size_t i = 0; !f.code && i < tables.size(); ++i) {
    f = record_text_columns(*s, tables[i], columns);
    if (!f.code && !columns.empty()) f = each_bad_text(*s, tables[i], columns, report);
  }
  // Ended only if begin_reading returned true.
  if (together) s->end_reading();
  return f;
}

}  // namespace inv::rt::pg
