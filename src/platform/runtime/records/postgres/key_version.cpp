/*
 * Brings the stored key columns into line with the running collator. ensure_key_version compares
 * the versions and, when they differ, opens a write around settle_key_version, which rebuilds
 * table after table and records the new version last, so keys and version change in one
 * transaction. rebuild_table reads blocks through each_block_by_recno, computes the keys in memory
 * and hands them to write_key_columns. The Server carries the state between calls: keys_current
 * spares a second look, and keys_checked loses the entry of each rebuilt table.
 */
#include "platform/runtime/records/postgres/key_version.h"

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/row_blocks.h"
#include "platform/runtime/records/postgres/row_codec.h"
#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/records/rebuild_progress.h"
#include "platform/runtime/text/sort_key.h"

namespace inv::rt::pg {

namespace {

constexpr const char* VERSION_FACT = "key collation";
constexpr int64_t BLOCK = 4096;

// A failed count also returns 0, so callers must look at f before using the number.
int64_t rows_of(Server& s, const std::string& table, Failure& f) {
  Result r = s.query("SELECT count(*) FROM " + s.table(table), f);
  return r ? integer_value(PQgetvalue(r.get(), 0, 0)) : 0;
}

// Every key column of the table made again from its field. Its indexes go
// first (writing each row into them would cost far more than building them
// once after); the unique ones come back here, as they hold the rule that no
// two records share their key, the others when the table opens.
Failure rebuild_table(Server& s, const std::string& table, const std::vector<std::string>& fields, int64_t before,
                      int64_t total) {
  std::vector<IndexFound> indexes;
  if (Failure f = table_indexes(s, table, indexes); f.code) return f;
  // The definitions in indexes must be read before this loop, because the unique indexes are made
  // again from the statements saved there.
  for (const IndexFound& i : indexes)
    if (!i.primary)
      if (Failure f = s.exec("DROP INDEX " + quoted_name(s.schema()) + "." + quoted_name(i.name)); f.code) return f;
  std::string columns;
  // Fields A and B give two more select columns after RECNO, so RECNO is result column 0 and field
  // j is column j + 1.
  for (const std::string& field : fields) columns += ", " + quoted_name(field) + "::text";
  const std::string what = "Making keys of " + table;
  report_rebuild(what, before, total);
  std::vector<int64_t> recnos;
  // Held by field first and then by row: keys[j][i] is the key of field j for the record
  // recnos[i], the layout write_key_columns expects.
  std::vector<std::vector<std::string>> keys(fields.size());
  int64_t done = 0;
  Failure f = each_block_by_recno(s, table, columns, BLOCK, [&](const PGresult* r, int rows) {
    recnos.clear();
    for (auto& k : keys) k.assign(static_cast<std::size_t>(rows), {});
    for (int i = 0; i < rows; ++i) {
      recnos.push_back(integer_value(PQgetvalue(r, i, 0)));
      for (std::size_t j = 0; j < fields.size(); ++j) {
        const int c = 1 + static_cast<int>(j);
        // libpq returns an empty string of length 0 for NULL, so a NULL field and an empty one get
        // the same key.
        text_key_into(keys[j][static_cast<std::size_t>(i)],
                      std::string_view(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c))));
      }
    }
    // Writing while the walk goes on is sound because the update leaves RECNO alone, and the walk
    // finds its place by RECNO only.
    Failure w = write_key_columns(s, table, fields, recnos, keys);
    done += rows;
    report_rebuild(what, before + done, total);
    return w;
  });
  if (f.code) return f;
  for (const IndexFound& i : indexes)
    if (i.unique && !i.primary) {
      report_rebuild("Building " + i.name, before + done, total);
      // Building the index is what tests the new keys for uniqueness; settle_key_version looks for
      // the DUPLICATE_KEY this can give.
      if (Failure f = s.exec(i.statement); f.code) return f;
    }
  return {};
}

}  // namespace

Failure write_key_columns(Server& s, const std::string& table, const std::vector<std::string>& fields,
                          const std::vector<int64_t>& recnos, const std::vector<std::vector<std::string>>& keys) {
  std::string sets, columns = "id", arrays = "$1::bigint[]";
  Params p;
  ArrayParam a;
  for (int64_t r : recnos) a.number(r);
  p.text(a.literal());
  for (std::size_t j = 0; j < fields.size(); ++j) {
    a.clear();
    for (const std::string& k : keys[j]) a.bytes(k);
    p.text(a.literal());
    // For fields A and B the statement sets K_A = v.k0 and K_B = v.k1 from unnest($1::bigint[],
    // $2::bytea[], $3::bytea[]) AS v(id, k0, k1). $1 holds the record numbers, which is why field
    // j takes parameter j + 2.
    const std::string v = "k" + std::to_string(j);
    sets += (j ? ", " : "") + quoted_name("K_" + fields[j]) + " = v." + v;
    columns += ", " + v;
    arrays += ", $" + std::to_string(j + 2) + "::bytea[]";
  }
  Failure f;
  s.run("UPDATE " + s.table(table) + " AS t SET " + sets + " FROM unnest(" + arrays + ") AS v(" + columns +
            ") WHERE t.\"RECNO\" = v.id",
        p, f);
  if (!f.code) s.wrote();
  return f;
}

Failure stored_key_version(Server& s, std::string& version) {
  version.clear();
  Params p;
  p.text(s.table(FACTS_TABLE));
  Failure f;
  Result r = s.run("SELECT to_regclass($1) IS NOT NULL", p, f);
  // A schema with no facts table is no failure: version stays empty and f carries no code. Only a
  // failed query returns one.
  if (!r || PQgetvalue(r.get(), 0, 0)[0] != 't') return f;
  p.clear();
  p.text(VERSION_FACT);
  r = s.run("SELECT \"VALUE\" FROM " + s.table(FACTS_TABLE) + " WHERE \"NAME\" = $1", p, f);
  if (r && PQntuples(r.get()) > 0) version = PQgetvalue(r.get(), 0, 0);
  return f;
}

Failure settle_key_version(Server& s, int64_t* rows) {
  const std::string running = text::sort_key_version();
  std::string stored;
  if (Failure f = stored_key_version(s, stored); f.code) return f;
  // rows is left untouched on this path, so a caller that passes it must set it beforehand.
  if (stored == running) return {};
  std::vector<std::string> tables;
  if (Failure f = program_tables(s, tables); f.code) return f;
  std::vector<KeyColumns> columns;
  int64_t total = 0;
  // All tables are counted before the first is rebuilt, as the progress needs its total from the
  // start.
  for (const std::string& t : tables) {
    Failure f;
    columns.push_back(key_columns(s, t, f));
    if (!f.code && !columns.back().fields.empty()) total += rows_of(s, t, f);
    if (f.code) return f;
  }
  int64_t before = 0;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (columns[i].fields.empty()) continue;
    Failure f = rebuild_table(s, tables[i], columns[i].fields, before, total);
    // Values whose keys differed under the old collator can get equal keys under the running one,
    // so a duplicate here is reported as a matter of the stored data.
    if (f.code == error_code::DUPLICATE_KEY)
      f = {error_code::BAD_FILE, s.name() + ": two records hold values of a unique key that are now equal (" + f.detail + ")"};
    // With tables of 100 and 50 rows the total is 150: the second table's progress starts at 100,
    // and before ends at 150, the figure rows receives.
    if (!f.code) before += rows_of(s, tables[i], f);
    if (f.code) {
      end_rebuild();
      return f;
    }
    // The rebuild dropped this table's non-unique indexes, so an earlier check of its keys no
    // longer describes it.
    s.keys_checked.erase(tables[i]);
  }
  if (total > 0) end_rebuild();
  if (rows) *rows = before;
  Failure f = s.exec("CREATE TABLE IF NOT EXISTS " + s.table(FACTS_TABLE) +
                     " (\"NAME\" text PRIMARY KEY, \"VALUE\" text NOT NULL)");
  Params p;
  p.text(VERSION_FACT);
  p.text(running);
  if (!f.code)
    s.run("INSERT INTO " + s.table(FACTS_TABLE) +
              " (\"NAME\", \"VALUE\") VALUES ($1, $2) ON CONFLICT (\"NAME\") DO UPDATE SET \"VALUE\" = EXCLUDED.\"VALUE\"",
          p, f);
  if (!f.code) s.wrote();
  return f;
}

Failure ensure_key_version(Server& s) {
  if (s.keys_current) return {};
  std::string stored;
  if (Failure f = stored_key_version(s, stored); f.code) return f;
  // A schema opened only to be read keeps the keys it has.
  if (stored == text::sort_key_version() || databases_read_only()) {
    // Set for a read-only open too, even when the versions differ, so the comparison is not
    // repeated on this connection.
    s.keys_current = true;
    return {};
  }
  if (Failure f = s.begin_write(); f.code) return f;
  // The stored version is read again inside the write, so a rebuild by another connection that
  // this read can see is not done twice.
  Failure f = settle_key_version(s);
  Failure end = s.end_write(f.code == 0);
  if (!f.code && !end.code) s.keys_current = true;
  // A failure of the rebuild is returned ahead of one from ending the write, as it is the cause.
  return f.code ? f : end;
}

}  // namespace inv::rt::pg
