#include "platform/runtime/records/postgres/catalog.h"

#include "platform/runtime/records/postgres/connection.h"

namespace inv::rt::pg {

namespace {

Failure text_rows(Server& s, const std::string& sql, std::vector<std::string>& rows, const std::string& a = {},
                  const std::string& b = {}) {
  Params p;
  if (!a.empty()) p.text(a);
  if (!b.empty()) p.text(b);
  Failure f;
  Result r = s.run(sql, p, f);
  if (!r) return f;
  for (int i = 0; i < PQntuples(r.get()); ++i) rows.emplace_back(PQgetvalue(r.get(), i, 0));
  return {};
}

}  // namespace

std::string quoted_name(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string quoted_literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

Failure schema_ready(Server& s, bool create) {
  std::vector<std::string> rows;
  const std::string probe =
      "SELECT coalesce(obj_description(n.oid, 'pg_namespace'), '') || '|' || "
      "(SELECT count(*) FROM pg_class c WHERE c.relnamespace = n.oid) FROM pg_namespace n WHERE n.nspname = $1";
  if (Failure f = text_rows(s, probe, rows, s.schema()); f.code) return f;
  if (rows.empty()) {
    if (!create) return {error_code::FILE_NOT_FOUND, s.name()};
    // Another copy of the program may make it at the same moment: the
    // write lock lets one make it.
    Failure f = s.exec("BEGIN");
    if (!f.code) f = s.take_write_lock();
    if (!f.code) f = s.exec("CREATE SCHEMA IF NOT EXISTS " + quoted_name(s.schema()));
    if (!f.code) f = s.exec("COMMENT ON SCHEMA " + quoted_name(s.schema()) + " IS " + quoted_literal(SCHEMA_MARK));
    Failure end = s.exec(f.code ? "ROLLBACK" : "COMMIT");
    return f.code ? f : end;
  }
  const std::string& row = rows.front();
  std::string mark = row.substr(0, row.rfind('|'));
  bool empty = row.substr(row.rfind('|') + 1) == "0";
  if (mark != SCHEMA_MARK) {
    if (!empty) return {error_code::BAD_FILE, s.name() + " is not a data file of this program"};
    return s.exec("COMMENT ON SCHEMA " + quoted_name(s.schema()) + " IS " + quoted_literal(SCHEMA_MARK));
  }
  return {};
}

Failure program_tables(Server& s, std::vector<std::string>& names) {
  return text_rows(s, "SELECT tablename FROM pg_tables WHERE schemaname = $1 ORDER BY tablename COLLATE \"C\"", names,
                   s.schema());
}

int tables_named(Server& s, const std::string& name) {
  std::vector<std::string> rows;
  Failure f = text_rows(s, "SELECT tablename FROM pg_tables WHERE schemaname = $1 AND tablename = $2", rows, s.schema(),
                        name);
  return f.code ? -1 : static_cast<int>(rows.size());
}

Failure index_names(Server& s, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(s, "SELECT indexname FROM pg_indexes WHERE schemaname = $1 AND tablename = $2", names, s.schema(),
                   table);
}

Failure program_schemas(Server& s, std::vector<std::string>& names) {
  return text_rows(s,
                   "SELECT nspname FROM pg_namespace WHERE obj_description(oid, 'pg_namespace') = $1 "
                   "ORDER BY nspname COLLATE \"C\"",
                   names, SCHEMA_MARK);
}

}  // namespace inv::rt::pg
