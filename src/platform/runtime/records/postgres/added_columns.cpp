/*
 * Compares the columns a table has with those its file definition needs, then adds the lacking
 * trailing ones inside a single write. The catalog supplies the names, lacking() finds the gaps,
 * and the table's shape decides which of them it accepts as trailing fields. When databases are
 * read only, nothing is written and those fields go back to the caller in absent.
 */
#include "platform/runtime/records/postgres/added_columns.h"

#include <algorithm>

#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/statements.h"
#include "platform/runtime/records/reading_only.h"

namespace inv::rt::pg {

namespace {

// The file's columns the table lacks, by name.
std::vector<std::string> lacking(const Statements& sql, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& c : sql.column_names())
    if (std::find(names.begin(), names.end(), c) == names.end()) out.push_back(c);
  return out;
}

}  // namespace

Failure settle_columns(Server& s, const FileDef& def, std::vector<int>& absent) {
  absent.clear();
  const Statements sql(def, s.table(def.label));
  std::vector<std::string> names;
  if (Failure f = column_names(s, def.label, names); f.code) return f;
  if (names.empty()) return {error_code::FILE_NOT_FOUND, s.name() + ": " + def.label};
  std::vector<std::string> missing = lacking(sql, names);
  if (missing.empty()) return {};
  std::vector<int> trailing = sql.shape().missing_trailing_fields(names);
  auto not_ours = [&] {
    return Failure{error_code::BAD_FILE, s.name() + ": the table " + def.label +
                                             " in it is not one this program made (it lacks " + missing.front() + ")"};
  };
  // The counts must agree: with three columns lacking and only two of them trailing fields, the
  // table is refused before any write begins.
  if (trailing.size() != missing.size()) return not_ours();
  if (databases_read_only()) {
    absent = trailing;
    return {};
  }
  if (Failure f = s.begin_write(); f.code) return f;
  // Another client may have added them meanwhile.
  Failure f = column_names(s, def.label, names);
  // Worked out again under the write lock; when nothing is lacking any more, the loop runs no
  // statement.
  if (!f.code) trailing = sql.shape().missing_trailing_fields(names);
  for (std::size_t i = 0; !f.code && i < trailing.size(); ++i) f = s.exec(sql.add_column_sql(trailing[i]));
  Failure end = s.end_write(f.code == 0);
  return f.code ? f : end;
}

}  // namespace inv::rt::pg
