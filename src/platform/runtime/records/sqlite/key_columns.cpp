/*
 * Finds and mends rows whose RP or K_ columns differ from what their own RECNO and fields give.
 * key_columns tells which of these columns a table has, and each_wrong_row steps the table, works
 * out the right values and hands over the rows that differ. The report turns each such row into
 * text lines. The repair gathers them and updates them inside one transaction, after
 * settle_key_version has dealt with keys of another collation, so that what is left to mend is
 * single rows.
 */
#include "platform/runtime/records/sqlite/key_columns.h"

#include <optional>
#include <vector>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/sqlite/catalog.h"
#include "platform/runtime/records/sqlite/connection.h"
#include "platform/runtime/records/sqlite/key_version.h"
#include "platform/runtime/records/sqlite/schema.h"
#include "platform/runtime/text/sort_key.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::sqlite {

// RP counts only beside a RECNO to compare it with, and a K_ column only when the field it is made
// from is there: K_ROOM needs ROOM. A table with neither gives an empty result, which callers take
// as nothing to check.
KeyColumns key_columns(sqlite3* db, const std::string& table) {
  std::vector<std::string> columns;
  text_rows(db, "SELECT name FROM pragma_table_info(?1)", columns, table);
  KeyColumns out;
  auto has = [&](const std::string& c) {
    for (const std::string& x : columns)
      if (x == c) return true;
    return false;
  };
  out.rp = has("RP") && has("RECNO");
  for (const std::string& c : columns)
    if (c.starts_with("K_") && has(c.substr(2))) out.fields.push_back(c.substr(2));
  return out;
}

namespace {

std::string quoted_text(const std::string& utf8) { return "\"" + utf8 + "\""; }

// A key column's bytes as an SQL BLOB literal: x'4B1D...'.
std::string blob_text(const std::string& bytes) {
  // Bytes are taken as unsigned so that one above 7F still indexes the digits: 4B gives digits 4
  // and 11, "4B". No bytes at all give x''.
  static const char* hex = "0123456789ABCDEF";
  std::string out = "x'";
  for (unsigned char c : bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "'";
}

// One row whose key columns are wrong, as read.
struct WrongRow {
  int64_t recno = 0, rp = 0;
  bool rp_wrong = false;
  std::vector<std::string> text, stored, form;  // by key field: its UTF-8 text, K_ as stored, K_ as it should be
  std::vector<bool> wrong;
};

// Steps every row of a table whose key columns are wrong. SQLITE_OK or the
// failing result.
int each_wrong_row(sqlite3* db, const std::string& table, const KeyColumns& k,
                   const std::function<void(const WrongRow&)>& visit) {
  // Without an RP column RECNO is read twice, so the fields' columns keep the same numbers either
  // way.
  std::string sql = "SELECT RECNO, " + std::string(k.rp ? "RP" : "RECNO");
  for (const std::string& f : k.fields) sql += ", " + quoted(f) + ", " + quoted("K_" + f);
  sql += " FROM " + quoted(table) + " ORDER BY RECNO";
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  const std::size_t n = k.fields.size();
  WrongRow row;
  row.text.resize(n);
  row.stored.resize(n);
  row.form.resize(n);
  row.wrong.resize(n);
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    row.recno = sqlite3_column_int64(s, 0);
    row.rp = sqlite3_column_int64(s, 1);
    // The type is checked with the number, since a NULL reads as 0.
    row.rp_wrong = sqlite3_column_type(s, 1) != SQLITE_INTEGER || row.rp != row.recno;
    bool any = row.rp_wrong;
    for (std::size_t i = 0; i < n; ++i) {
      // Each field takes two columns after the first two: field 0 is in 2 and 3, field 1 in 4 and
      // 5, the text first and its K_ column next.
      const int c = 2 + 2 * static_cast<int>(i);
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      row.text[i].assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
      text_key_into(row.form[i], row.text[i]);
      const char* blob = static_cast<const char*>(sqlite3_column_blob(s, c + 1));
      row.stored[i].assign(blob ? blob : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c + 1)));
      // A NULL and an empty BLOB both read as no bytes, and text can hold the same bytes as a key,
      // yet SQLite compares neither as equal to the BLOB. Hence the type must match too.
      row.wrong[i] = sqlite3_column_type(s, c + 1) != SQLITE_BLOB || row.stored[i] != row.form[i];
      any = any || row.wrong[i];
    }
    // The same row object is filled again at the next step, so a visitor that keeps it must copy
    // it.
    if (any) visit(row);
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

Failure each_key_column_problem(const std::string& path, const std::function<void(const std::string&)>& report) {
  // Keys of another collation are all made again at the next open: one line
  // says so, not one for every record.
  std::optional<std::string> version;
  // The optional tells a version not yet read from one read as "", which means that none is
  // recorded.
  bool told = false;
  return read_each_table(path, [&](sqlite3* db, const std::string& table) {
    if (!version) {
      version.emplace();
      if (int rc = stored_key_version(db, *version); rc != SQLITE_OK) return rc;
    }
    KeyColumns k = key_columns(db, table);
    if (*version != text::sort_key_version() && !k.fields.empty()) {
      if (!told)
        report("the key columns were made " +
               (version->empty() ? std::string("before they held collation keys")
                                 : "with the collation " + quoted_text(*version)) +
               ": the program makes them again when it opens the database");
      told = true;
      // Only the K_ columns depend on the collation; RP is still checked row by row.
      k.fields.clear();
    }
    if (!k.rp && k.fields.empty()) return SQLITE_OK;
    return each_wrong_row(db, table, k, [&](const WrongRow& r) {
      const std::string where = table + " record " + std::to_string(r.recno) + ": ";
      if (r.rp_wrong) report(where + "RP is " + std::to_string(r.rp) + ", not its record number");
      for (std::size_t i = 0; i < k.fields.size(); ++i)
        if (r.wrong[i])
          report(where + "K_" + k.fields[i] + " is " + blob_text(r.stored[i]) + " for " + k.fields[i] + " " +
                 quoted_text(text::repaired(r.text[i])) + ", not its collation key");
    });
  });
}

Failure repair_key_columns(const std::string& path, int64_t& repaired) {
  repaired = 0;
  Failure f;
  std::shared_ptr<Database> db = Database::open(path, false, f);
  if (!db) return f;
  sqlite3* h = db->handle();
  // The write lock is taken before the first read, so no other connection can change rows between
  // finding and mending them.
  int rc = db->exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    // Keys of another collation are made again, every one of them, first.
    f = settle_key_version(*db, &repaired);
    // settle_key_version leaves the rollback to its caller, and its failure is returned as it is.
    if (f.code) {
      db->exec("ROLLBACK");
      repaired = 0;
      return f;
    }
  }
  std::vector<std::string> tables;
  if (rc == SQLITE_OK) rc = program_tables(h, tables);
  for (const std::string& table : tables) {
    if (rc != SQLITE_OK) break;
    KeyColumns k = key_columns(h, table);
    if (!k.rp && k.fields.empty()) continue;
    // Gathered first: a table is not rewritten while a statement steps it.
    std::vector<WrongRow> rows;
    rc = each_wrong_row(h, table, k, [&](const WrongRow& r) { rows.push_back(r); });
    for (const WrongRow& r : rows) {
      if (rc != SQLITE_OK) break;
      // RECNO = RECNO changes nothing; it gives SET a first assignment, so each key column can
      // follow with a comma. Parameter numbers follow the field's place, not the count of wrong
      // ones: with fields 0 and 2 wrong, the statement uses ?2 and ?4, and ?1 is the record.
      std::string sql = "UPDATE " + quoted(table) + " SET " + (k.rp ? "RP = RECNO" : "RECNO = RECNO");
      for (std::size_t i = 0; i < k.fields.size(); ++i)
        if (r.wrong[i]) sql += ", " + quoted("K_" + k.fields[i]) + " = ?" + std::to_string(i + 2);
      sql += " WHERE RECNO = ?1";
      sqlite3_stmt* s = nullptr;
      rc = sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
      if (rc != SQLITE_OK) break;
      sqlite3_bind_int64(s, 1, r.recno);
      for (std::size_t i = 0; i < k.fields.size(); ++i)
        if (r.wrong[i])
          sqlite3_bind_blob(s, static_cast<int>(i) + 2, r.form[i].data(), static_cast<int>(r.form[i].size()), SQLITE_TRANSIENT);
      // The error code is read before the statement is finalized.
      rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(h);
      sqlite3_finalize(s);
      ++repaired;
    }
  }
  if (rc == SQLITE_OK) rc = db->exec("COMMIT");
  if (rc != SQLITE_OK) {
    // The low byte is the primary code: a unique index reports 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT. The failure is made before the rollback, which would replace the
    // connection's last error.
    f = (rc & 0xff) == SQLITE_CONSTRAINT
            ? Failure{error_code::DUPLICATE_KEY, path + ": two records would hold the same value of a unique key"}
            : map_sqlite(rc, h, path);
    db->exec("ROLLBACK");
    repaired = 0;
  }
  return f;
}

}  // namespace inv::rt::sqlite
