/*
 * Names the find index's two tables, makes them, and supplies the statements that fill them.
 * make_find_tables settles the trigram operator class before any table, so a refusal there ends it
 * with no table made, and then stops at the first statement that fails. keep_file runs its
 * statement at once, while the two upsert functions only return SQL text for callers to run with
 * their own parameters. The operator class is remembered on the Server, so later calls with the
 * same Server skip the catalogue lookup.
 */
#include "platform/runtime/records/postgres/find_tables.h"

#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/postgres/catalog.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/text/search_fold.h"

namespace inv::rt::pg {

namespace {

// The trigram operator class, qualified by the schema pg_trgm lies in: the
// extension is asked for when the database lacks it, under a savepoint, so
// that a server that refuses leaves the write as it was.
Failure trigram_ops(Server& s, std::string& ops) {
  if (!s.trigram_ops.empty()) {
    ops = s.trigram_ops;
    return {};
  }
  const std::string find =
      "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'";
  Failure f;
  Result r = s.query(find, f);
  if (!r) return f;
  if (PQntuples(r.get()) == 0) {
    // PostgreSQL accepts SAVEPOINT only inside a transaction block, so the caller must have a
    // write open by now. Without the savepoint, a refused CREATE EXTENSION would abort that whole
    // transaction.
    if ((f = s.exec("SAVEPOINT trigrams")).code) return f;
    Failure made = s.exec("CREATE EXTENSION IF NOT EXISTS pg_trgm");
    s.exec(made.code ? "ROLLBACK TO SAVEPOINT trigrams" : "RELEASE SAVEPOINT trigrams");
    // A lost or renewed connection keeps its own code, so the caller can tell it from a refusal;
    // every other failure becomes ACCESS_DENIED.
    if (made.code)
      return {made.code == error_code::SERVER_LOST || made.code == error_code::RECONNECTED ? made.code
                                                                                             : error_code::ACCESS_DENIED,
              s.name() + ": Find needs the server's extension pg_trgm, which this user may not add (" + made.detail +
                  "); the database's owner can add it: CREATE EXTENSION pg_trgm"};
    // The extension may have landed in any schema, so the catalogue is asked again for the one it
    // lies in.
    if (!(r = s.query(find, f))) return f;
    if (PQntuples(r.get()) == 0) return {error_code::ACCESS_DENIED, s.name() + ": the server has no pg_trgm"};
  }
  s.trigram_ops = ops = quoted_name(PQgetvalue(r.get(), 0, 0)) + ".gin_trgm_ops";
  return {};
}

}  // namespace

std::string find_table(const Server& s) { return s.table("FIND"); }
std::string find_files_table(const Server& s) { return s.table("FIND_FILES"); }

int find_tables_present(Server& s) {
  Params p;
  p.text(find_files_table(s));
  p.text(find_table(s));
  Failure f;
  // to_regclass gives NULL for a name that does not exist instead of raising an error, so asking
  // about missing tables does not abort an open transaction. One table without the other counts as
  // absent.
  Result r = s.run("SELECT to_regclass($1) IS NOT NULL AND to_regclass($2) IS NOT NULL", p, f);
  if (!r) return -1;
  return PQgetvalue(r.get(), 0, 0)[0] == 't' ? 1 : 0;
}

Failure make_find_tables(Server& s, bool trigram_index) {
  std::string ops;
  if (trigram_index)
    if (Failure f = trigram_ops(s, ops); f.code) return f;
  Failure f = s.exec("CREATE TABLE IF NOT EXISTS " + find_table(s) +
                     " (\"ID\" bigint PRIMARY KEY, \"TEXT\" text COLLATE \"C\" NOT NULL, \"HASH\" bigint NOT NULL)");
  if (!f.code)
    f = s.exec("CREATE TABLE IF NOT EXISTS " + find_files_table(s) +
               " (\"LABEL\" text PRIMARY KEY, \"NUMBER\" integer NOT NULL, \"PARTS\" text NOT NULL, "
               "\"FOLD\" text NOT NULL)");
  // ops is filled only when trigram_index is set, so this statement must stay behind the same
  // test.
  if (!f.code && trigram_index)
    f = s.exec("CREATE INDEX IF NOT EXISTS \"FIND.TEXT\" ON " + find_table(s) + " USING gin (\"TEXT\" " + ops + ")");
  return f;
}

// FindWrites::kept compares NUMBER, PARTS and FOLD with the program's present values, so a change
// in one of them makes a file count as not kept until this row is written again.
Failure keep_file(Server& s, const FileDef& def) {
  Params p;
  p.text(def.label);
  p.number(def.find.number);
  p.text(find_parts_signature(def));
  p.text(text::fold_version());
  Failure f;
  s.run("INSERT INTO " + find_files_table(s) +
            " (\"LABEL\", \"NUMBER\", \"PARTS\", \"FOLD\") VALUES ($1, $2::integer, $3, $4) ON CONFLICT (\"LABEL\") "
            "DO UPDATE SET \"NUMBER\" = EXCLUDED.\"NUMBER\", \"PARTS\" = EXCLUDED.\"PARTS\", \"FOLD\" = EXCLUDED.\"FOLD\"",
        p, f);
  return f;
}

std::string find_upsert_sql(const Server& s) {
  return "INSERT INTO " + find_table(s) +
         " (\"ID\", \"TEXT\", \"HASH\") VALUES ($1::bigint, $2, $3::bigint) ON CONFLICT (\"ID\") DO UPDATE SET "
         "\"TEXT\" = EXCLUDED.\"TEXT\", \"HASH\" = EXCLUDED.\"HASH\"";
}

// unnest pairs the arrays by position and fills a shorter one with NULL, which the NOT NULL
// columns refuse. An ID may stand only once in a block, since ON CONFLICT DO UPDATE fails when one
// statement touches the same row twice.
std::string find_block_upsert_sql(const Server& s) {
  return "INSERT INTO " + find_table(s) +
         " (\"ID\", \"TEXT\", \"HASH\") SELECT * FROM unnest($1::bigint[], $2::text[], $3::bigint[]) ON CONFLICT "
         "(\"ID\") DO UPDATE SET \"TEXT\" = EXCLUDED.\"TEXT\", \"HASH\" = EXCLUDED.\"HASH\"";
}

}  // namespace inv::rt::pg
