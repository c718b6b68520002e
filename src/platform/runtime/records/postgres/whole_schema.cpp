/*
 * Checks, counts, mends, renames and lists whole schemas. The check and the repair of key columns
 * share each_wrong_row, which reads a table in blocks, computes each key again from its field's
 * text and hands over the rows that differ; the check reports them, the repair writes the computed
 * keys back inside one write. Work inside a schema goes through a Server opened by existing, while
 * replacing and listing schemas use a plain connection that is closed before they return.
 */
#include "platform/runtime/records/postgres/whole_schema.h"

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/errors.h"
#include "platform/runtime/records/postgres/row_blocks.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/postgres/key_version.h"
#include "platform/runtime/text/sort_key.h"

namespace inv::rt::pg {

namespace {

constexpr int64_t BLOCK = 4096;

// A key column's bytes as an SQL bytea literal: '\x4b1d...'.
std::string blob_text(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out = "'\\x";
  // Read as unsigned, since a byte such as 0xe9 could be negative as a plain char and index before
  // the digits; here it gives e, then 9.
  for (unsigned char c : bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "'";
}

std::shared_ptr<Server> existing(const std::string& schema, Failure& f) { return Server::open(schema, false, f); }

// One row as compared. text, stored, form and wrong run parallel to KeyColumns::fields: stored is
// the key found in the table, form the key computed from text. each_wrong_row fills the same
// object for every row, so a visitor that keeps a row must copy it.
struct WrongRow {
  int64_t recno = 0, rp = 0;
  bool rp_wrong = false;
  std::vector<std::string> text, stored, form;
  std::vector<bool> wrong;
};

// Every row of a table whose key columns are wrong, a block at a time.
Failure each_wrong_row(Server& s, const std::string& table, const KeyColumns& k,
                       const std::function<void(const WrongRow&)>& visit) {
  // A table without RP reads RECNO twice, so column 1 is there either way and rp_wrong stays
  // false.
  std::string columns = ", " + std::string(k.rp ? "\"RP\"" : "\"RECNO\"");
  for (const std::string& f : k.fields) columns += ", " + quoted_name(f) + "::text, " + quoted_name("K_" + f) + "::bytea";
  const std::size_t n = k.fields.size();
  WrongRow row;
  row.text.resize(n);
  row.stored.resize(n);
  row.form.resize(n);
  row.wrong.resize(n);
  return each_block_by_recno(s, table, columns, BLOCK, [&](const PGresult* r, int rows) {
    for (int i = 0; i < rows; ++i) {
      row.recno = integer_value(PQgetvalue(r, i, 0));
      row.rp = integer_value(PQgetvalue(r, i, 1));
      row.rp_wrong = row.rp != row.recno;
      bool any = row.rp_wrong;
      for (std::size_t j = 0; j < n; ++j) {
        // Two columns come first, then a pair for each field, its text and its key: field 0 is at
        // 2 and 3, field 2 at 6 and 7.
        const int c = 2 + 2 * static_cast<int>(j);
        row.text[j].assign(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c)));
        text_key_into(row.form[j], row.text[j]);
        bytea_into(row.stored[j], PQgetvalue(r, i, c + 1), PQgetlength(r, i, c + 1));
        row.wrong[j] = row.stored[j] != row.form[j];
        any = any || row.wrong[j];
      }
      if (any) visit(row);
    }
    return Failure{};
  });
}

}  // namespace

std::vector<std::string> schema_problems(const std::string& schema) {
  Failure f;
  auto s = existing(schema, f);
  if (!s) return {f.detail.empty() ? error_text(f.code) : f.detail};
  std::vector<std::string> tables, problems;
  if (Failure g = program_tables(*s, tables); g.code) return {g.detail};
  // The count is not used: whether the query runs is the test. A table that fails gives one line
  // and the next is still tried.
  for (const std::string& t : tables)
    if (Failure g = s->exec("SELECT count(*) FROM " + s->table(t)); g.code) problems.push_back(g.detail);
  return problems;
}

std::map<std::string, int64_t> schema_table_rows(const std::string& schema, Failure& failure) {
  std::map<std::string, int64_t> out;
  auto s = existing(schema, failure);
  if (!s) return out;
  std::vector<std::string> tables;
  if ((failure = program_tables(*s, tables)).code) return out;
  for (const std::string& t : tables) {
    // A failure here leaves the tables counted so far in the map, so a caller must look at failure
    // before taking the map as whole.
    Result r = s->query("SELECT count(*) FROM " + s->table(t), failure);
    if (!r) return out;
    out[t] = integer_value(PQgetvalue(r.get(), 0, 0));
  }
  return out;
}

Failure each_key_column_problem(const std::string& schema, const std::function<void(const std::string&)>& report) {
  Failure f;
  auto s = existing(schema, f);
  if (!s) return f;
  std::vector<std::string> tables;
  // One snapshot for the whole check.
  bool together = s->begin_reading();
  std::string version;
  if (!(f = program_tables(*s, tables)).code) f = stored_key_version(*s, version);
  // Keys of another collation are all made again at the next open: one line
  // says so, not one for every record.
  const bool other_collation = version != text::sort_key_version();
  bool told = false;
  if (!f.code)
    for (const std::string& table : tables) {
      KeyColumns k = key_columns(*s, table, f);
      if (f.code) break;
      if (other_collation && !k.fields.empty()) {
        if (!told)
          report("the key columns were made " +
                 (version.empty() ? std::string("before they held collation keys")
                                  : "with the collation \"" + version + "\"") +
                 ": the program makes them again when it opens the database");
        told = true;
        // Only the comparison of keys is dropped; a table with RP is still read and its RP
        // checked.
        k.fields.clear();
      }
      if (!k.rp && k.fields.empty()) continue;
      f = each_wrong_row(*s, table, k, [&](const WrongRow& r) {
        const std::string where = table + " record " + std::to_string(r.recno) + ": ";
        if (r.rp_wrong) report(where + "RP is " + std::to_string(r.rp) + ", not its record number");
        for (std::size_t i = 0; i < k.fields.size(); ++i)
          if (r.wrong[i])
            report(where + "K_" + k.fields[i] + " is " + blob_text(r.stored[i]) + " for " + k.fields[i] + " \"" +
                   r.text[i] + "\", not its collation key");
      });
      if (f.code) break;
    }
  if (together) s->end_reading();
  return f;
}

Failure repair_key_columns(const std::string& schema, int64_t& repaired) {
  repaired = 0;
  Failure f;
  auto s = existing(schema, f);
  if (!s) return f;
  // From here on each way out must pass end_write, so failures are carried in f down to the end.
  if ((f = s->begin_write()).code) return f;
  // Keys of another collation are made again, every one of them, first.
  f = settle_key_version(*s, &repaired);
  std::vector<std::string> tables;
  if (!f.code) f = program_tables(*s, tables);
  for (const std::string& table : tables) {
    if (f.code) break;
    KeyColumns k = key_columns(*s, table, f);
    if (f.code || (!k.rp && k.fields.empty())) continue;
    // Every key column of a wrong row is written from its field, a block of
    // rows a statement; RP follows RECNO.
    std::vector<int64_t> recnos;
    // One list for each key column, parallel to recnos: keys[1][5] is the second column's key for
    // the sixth record gathered.
    std::vector<std::vector<std::string>> keys(k.fields.size());
    // Writes the rows gathered and empties the lists. With none gathered it does nothing, so the
    // call after the loop does no harm when the last block was just full: 9000 wrong rows go as
    // 4096, 4096 and 808.
    auto write_block = [&]() -> Failure {
      if (recnos.empty()) return {};
      Failure w = k.fields.empty() ? Failure{} : write_key_columns(*s, table, k.fields, recnos, keys);
      if (!w.code && k.rp) {
        ArrayParam a;
        for (int64_t r : recnos) a.number(r);
        Params p;
        p.text(a.literal());
        // A row may be in the block for a wrong key alone; the last condition leaves it out of
        // this update when its RP is right.
        s->run("UPDATE " + s->table(table) + " SET \"RP\" = \"RECNO\" WHERE \"RECNO\" = ANY($1::bigint[]) AND \"RP\" <> \"RECNO\"",
               p, w);
      }
      // Counts rows, not columns: a row with a wrong RP and two wrong keys adds one. A failed
      // block is counted too, but any failure sets the count to 0 at the end.
      repaired += static_cast<int64_t>(recnos.size());
      recnos.clear();
      for (auto& column : keys) column.clear();
      return w;
    };
    std::vector<WrongRow> rows;
    // The wrong rows are copied out before the first of them is written, so no update runs between
    // the blocks of the read. Memory grows with the number of wrong rows, not with the table.
    f = each_wrong_row(*s, table, k, [&](const WrongRow& r) { rows.push_back(r); });
    for (const WrongRow& r : rows) {
      if (f.code) break;
      recnos.push_back(r.recno);
      for (std::size_t i = 0; i < k.fields.size(); ++i) keys[i].push_back(r.form[i]);
      if (recnos.size() >= static_cast<std::size_t>(BLOCK)) f = write_block();
    }
    if (!f.code) f = write_block();
  }
  if (f.code == error_code::DUPLICATE_KEY) f = {error_code::DUPLICATE_KEY, s->name() + ": two records would hold the same value of a unique key"};
  // The write is ended after a failure too, with false. An earlier failure is the one returned,
  // ahead of whatever ending the write reports.
  Failure end = s->end_write(f.code == 0);
  if (!f.code) f = end;
  if (f.code) repaired = 0;
  return f;
}

Failure replace_schemas(const std::vector<std::string>& gone,
                        const std::vector<std::pair<std::string, std::string>>& moves) {
  // Connections kept for the schemas would find others under their names.
  close_idle_connections();
  Failure f;
  PGconn* c = connect_server(f);
  if (!c) return f;
  // Both names of a move are locked, the old and the new. With LIVE in gone and NEXT moved to
  // LIVE, LIVE is locked twice, which is no matter: a session does not wait for a lock it holds
  // itself.
  std::vector<std::string> named = gone;
  for (const auto& [from, to] : moves) named.insert(named.end(), {from, to});
  // One simple query of many statements is one transaction: any that fails
  // ends it with nothing done. The write locks wait for writes under way.
  std::string sql = "SET lock_timeout = " + std::to_string(lock_timeout_ms()) + ";";
  for (const std::string& schema : named)
    sql += "SELECT pg_advisory_xact_lock(" + std::to_string(WRITE_LOCK_CLASS) + ", " + std::to_string(lock_key(schema)) + ");";
  // Drops come before renames, so a name in gone is free for a move to take. Renames run in the
  // order given: LIVE to OLD, then NEXT to LIVE works, while the other way round the name LIVE is
  // still in use.
  for (const std::string& schema : gone) sql += "DROP SCHEMA IF EXISTS " + quoted_name(schema) + " CASCADE;";
  for (const auto& [from, to] : moves) sql += "ALTER SCHEMA " + quoted_name(from) + " RENAME TO " + quoted_name(to) + ";";
  Result r(PQexec(c, sql.c_str()), PQclear);
  // The result is mapped while the connection is open, as map_result is given both; PQfinish comes
  // after.
  f = map_result(r.get(), c, "the server");
  PQfinish(c);
  return f;
}

std::vector<std::string> server_schemas(Failure& failure) {
  std::vector<std::string> names;
  failure = {};
  PGconn* c = connect_server(failure);
  if (!c) return names;
  const char* mark = SCHEMA_MARK;
  // A schema is known by its comment, which must equal SCHEMA_MARK, and not by its name. The "C"
  // collation orders names by their bytes, whatever the server's locale.
  Result r(PQexecParams(c,
                        "SELECT nspname FROM pg_namespace WHERE obj_description(oid, 'pg_namespace') = $1 "
                        "ORDER BY nspname COLLATE \"C\"",
                        1, nullptr, &mark, nullptr, nullptr, 0),
           PQclear);
  failure = map_result(r.get(), c, "the server");
  if (!failure.code)
    for (int i = 0; i < PQntuples(r.get()); ++i) names.emplace_back(PQgetvalue(r.get(), i, 0));
  PQfinish(c);
  return names;
}

}  // namespace inv::rt::pg
