/*
 * Asks PostgreSQL's system catalogs what a schema and its tables hold, and makes the few things
 * the program needs around them: the marked schema and the change trigger. Most questions go
 * through text_rows, which returns one column of text. Changes that two clients might attempt
 * together are made under the schema's write lock, either directly or through begin_write and
 * end_write. Table names given to to_regclass must be quoted and carry their schema, as
 * Server::table builds them.
 */
#include "platform/runtime/records/postgres/catalog.h"

#include <algorithm>

#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/reading_only.h"

namespace inv::rt::pg {

namespace {

// Appends to rows without clearing them, so a caller that reuses a list clears it first. An empty
// a or b is not bound at all; the values given must therefore match the statement's placeholders
// in number and order.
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

// A 32-bit FNV-1a hash, wrapping on overflow, so every client gets the same number for a schema;
// it may be negative. Two schemas with equal hashes would merely wait for each other's lock.
// Changing the hash would let old and new copies of the program write at once.
int32_t lock_key(const std::string& schema) {
  uint32_t h = 2166136261u;
  for (unsigned char c : schema) h = (h ^ c) * 16777619u;
  return static_cast<int32_t>(h);
}

// Doubles each quote inside the name: a"b becomes "a""b".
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
  // Gives one row of the comment, a bar and the number of relations, such as inv1|12, or no row
  // when the schema does not exist.
  const std::string probe =
      "SELECT coalesce(obj_description(n.oid, 'pg_namespace'), '') || '|' || "
      "(SELECT count(*) FROM pg_class c WHERE c.relnamespace = n.oid) FROM pg_namespace n WHERE n.nspname = $1";
  if (Failure f = text_rows(s, probe, rows, s.schema()); f.code) return f;
  if (rows.empty()) {
    if (!create) return {error_code::FILE_NOT_FOUND, s.name()};
    // Another copy of the program may make it at the same moment: the
    // write lock lets one make it.
    Failure f = s.exec("BEGIN");
    // The lock belongs to the transaction, so the COMMIT or ROLLBACK below frees it. A second copy
    // that waited here then passes IF NOT EXISTS and sets the same comment again.
    if (!f.code) f = s.take_write_lock();
    if (!f.code) f = s.exec("CREATE SCHEMA IF NOT EXISTS " + quoted_name(s.schema()));
    if (!f.code) f = s.exec("COMMENT ON SCHEMA " + quoted_name(s.schema()) + " IS " + quoted_literal(SCHEMA_MARK));
    Failure end = s.exec(f.code ? "ROLLBACK" : "COMMIT");
    return f.code ? f : end;
  }
  const std::string& row = rows.front();
  // Split at the last bar, because a foreign comment may hold bars of its own: a|b|3 gives the
  // mark a|b and the count 3.
  std::string mark = row.substr(0, row.rfind('|'));
  bool empty = row.substr(row.rfind('|') + 1) == "0";
  // An unmarked schema is taken over only while it holds no relations, and this happens even when
  // create is false.
  if (mark != SCHEMA_MARK) {
    if (!empty) return {error_code::BAD_FILE, s.name() + " is not a data file of this program"};
    return s.exec("COMMENT ON SCHEMA " + quoted_name(s.schema()) + " IS " + quoted_literal(SCHEMA_MARK));
  }
  return {};
}

// The backslash makes the underscore literal in LIKE: FIND_A is left out while FINDER stays. The C
// collation keeps the order independent of the server's locale.
Failure program_tables(Server& s, std::vector<std::string>& names) {
  return text_rows(s,
                   "SELECT tablename FROM pg_tables WHERE schemaname = $1 AND tablename <> 'DATABASE_FACTS' AND "
                   "tablename <> 'FIND' AND tablename NOT LIKE 'FIND\\_%' ORDER BY tablename COLLATE \"C\"",
                   names, s.schema());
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

// to_regclass gives null for a missing table, so that case is an empty list and not an error.
// Dropped columns keep their catalog rows and system columns have numbers below 1, hence both
// conditions.
Failure column_names(Server& s, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(s,
                   "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped "
                   "ORDER BY attnum",
                   names, s.table(table));
}

Failure record_text_columns(Server& s, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  return text_rows(s,
                   "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped "
                   "AND atttypid = 'text'::regtype AND EXISTS (SELECT 1 FROM pg_attribute r WHERE r.attrelid = "
                   "to_regclass($1) AND r.attname = 'RECNO' AND NOT r.attisdropped) ORDER BY attnum",
                   names, s.table(table));
}

// Column names arrive joined by bars in index order. An indexed expression has no attribute to
// join with, so it adds no name; an index made only of expressions ends with no columns.
Failure table_indexes(Server& s, const std::string& table, std::vector<IndexFound>& found) {
  found.clear();
  Params p;
  p.text(s.table(table));
  Failure f;
  Result r = s.run(
      "SELECT i.relname, x.indisunique, x.indisprimary, pg_get_indexdef(i.oid), "
      "(SELECT string_agg(a.attname, '|' ORDER BY k.n) FROM unnest(x.indkey) WITH ORDINALITY AS k(attnum, n) "
      "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum) "
      "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = to_regclass($1) ORDER BY i.relname",
      p, f);
  if (!r) return f;
  for (int row = 0; row < PQntuples(r.get()); ++row) {
    IndexFound& i = found.emplace_back();
    i.name = PQgetvalue(r.get(), row, 0);
    i.unique = PQgetvalue(r.get(), row, 1)[0] == 't';
    i.primary = PQgetvalue(r.get(), row, 2)[0] == 't';
    i.statement = PQgetvalue(r.get(), row, 3);
    std::string cols = PQgetvalue(r.get(), row, 4);
    for (std::size_t at = 0; !cols.empty();) {
      std::size_t bar = cols.find('|', at);
      // For A|B the first pass takes A and moves at to 2; the second finds no bar, and the
      // oversized length makes substr take the rest, B.
      i.columns.push_back(cols.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
  }
  return {};
}

// A K_ column counts only when its plain field is there too: K_NAME without NAME is passed over.
// On failure f is set and the result is empty, so callers must look at f first.
KeyColumns key_columns(Server& s, const std::string& table, Failure& f) {
  KeyColumns out;
  std::vector<std::string> columns;
  if ((f = column_names(s, table, columns)).code) return out;
  auto has = [&](const std::string& c) { return std::find(columns.begin(), columns.end(), c) != columns.end(); };
  out.rp = has("RP") && has("RECNO");
  for (const std::string& c : columns)
    if (c.starts_with("K_") && has(c.substr(2))) out.fields.push_back(c.substr(2));
  return out;
}

// The function is shared by the schema's tables and may be replaced freely, but CREATE TRIGGER
// fails if the table already has this trigger.
Failure make_change_trigger(Server& s, const std::string& table) {
  const std::string function = quoted_name(s.schema()) + ".\"inv_changed\"";
  Failure f = s.exec("CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN PERFORM pg_notify(" +
                     quoted_literal(change_channel(s.schema())) + ", ''); RETURN NULL; END$$");
  if (!f.code)
    f = s.exec("CREATE TRIGGER \"changed\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON " + s.table(table) +
               " FOR EACH STATEMENT EXECUTE FUNCTION " + function + "()");
  return f;
}

Failure ensure_change_trigger(Server& s, const std::string& table) {
  const std::string probe = "SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass($1) AND tgname = 'changed'";
  std::vector<std::string> rows;
  // Read-only databases return success here with the trigger still absent.
  if (Failure f = text_rows(s, probe, rows, s.table(table)); f.code || !rows.empty() || databases_read_only()) return f;
  if (Failure f = s.begin_write(); f.code) return f;
  // Another client may have made it meanwhile.
  Failure f = text_rows(s, probe, rows, s.table(table));
  // rows is still empty from the first probe, since any row found there returned early; what it
  // holds now comes from the second probe alone.
  if (!f.code && rows.empty()) f = make_change_trigger(s, table);
  Failure end = s.end_write(f.code == 0);
  return f.code ? f : end;
}

Failure program_schemas(Server& s, std::vector<std::string>& names) {
  return text_rows(s,
                   "SELECT nspname FROM pg_namespace WHERE obj_description(oid, 'pg_namespace') = $1 "
                   "ORDER BY nspname COLLATE \"C\"",
                   names, SCHEMA_MARK);
}

}  // namespace inv::rt::pg
