/*
 * Keeps an FTS5 trigram index and a table of text hashes in step with the records. text normalises
 * a record's parts, replace swaps its old text for the new, and fill loads whole result sets
 * through replace. The RawDatabase is held by reference and must outlive the index.
 */
#include "support/raw_find.h"

#include "platform/runtime/records/find_text.h"

#include <cstdio>
#include <cstdlib>

namespace inv::bench {

namespace {

// The bytes are taken as unsigned so that values above 127 do not sign-extend into the hash, and
// the product wraps modulo 2^64.
uint64_t fnv1a(const std::string& text) {
  uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

void step(const RawDatabase& db, sqlite3_stmt* s) {
  if (sqlite3_step(s) != SQLITE_DONE) {
    std::fprintf(stderr, "the find index cannot be written: %s\n", sqlite3_errmsg(db.db()));
    std::exit(2);
  }
  sqlite3_reset(s);
}

// The raw side's own index, shaped as the program's: trigrams without
// positions or sizes, and each record's text hash.
const RawDatabase& made(const RawDatabase& db, RawFindIndex::Made made) {
  if (made == RawFindIndex::Made::Here)
    db.exec("CREATE VIRTUAL TABLE IF NOT EXISTS FIND USING fts5(TEXT, content='', columnsize=0, detail=none, "
            "tokenize='trigram case_sensitive 1');"
            "CREATE TABLE IF NOT EXISTS FIND_DOCS (ID INTEGER PRIMARY KEY, HASH INTEGER NOT NULL)");
  return db;
}

}  // namespace

// The tables are made while db_ is initialised, ahead of the statements, which could not be
// prepared without them.
RawFindIndex::RawFindIndex(const RawDatabase& db, Made made_here)
    : db_(made(db, made_here)),
      out_(db.prepare("INSERT INTO FIND(FIND, rowid, TEXT) VALUES ('delete', ?1, ?2)")),
      in_(db.prepare("INSERT INTO FIND(rowid, TEXT) VALUES (?1, ?2)")),
      hash_(db.prepare("INSERT OR REPLACE INTO FIND_DOCS(ID, HASH) VALUES (?1, ?2)")) {}

RawFindIndex::~RawFindIndex() {
  for (sqlite3_stmt* s : {out_, in_, hash_}) sqlite3_finalize(s);
}

// The parts "  Red  Lamp ", " " and "Tools" give "red lamp", a line break and "tools".
std::string RawFindIndex::text(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    std::string part;
    for (char c : p) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (!part.empty() && part.back() != ' ') part += ' ';
      } else {
        part += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
    }
    // Runs of blanks were already made one, so a single removal is enough.
    if (!part.empty() && part.back() == ' ') part.pop_back();
    if (part.empty()) continue;
    if (!out.empty()) out += '\n';
    out += part;
  }
  return out;
}

void RawFindIndex::replace(int64_t order, const std::string& old_text, const std::string& new_text) {
  if (old_text == new_text) return;
  // The old text goes out first and must be exactly what was indexed: a contentless FTS5 table
  // keeps no copy to look it up in. An empty text is skipped, so a new record is only put in and
  // an emptied one only taken out.
  for (auto [s, text] : {std::pair{out_, &old_text}, {in_, &new_text}}) {
    if (text->empty()) continue;
    sqlite3_bind_int64(s, 1, order);
    sqlite3_bind_text(s, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    step(db_, s);
  }
  sqlite3_bind_int64(hash_, 1, order);
  // SQLite integers are signed, so a hash with its top bit set is stored as a negative number with
  // the same bits.
  sqlite3_bind_int64(hash_, 2, static_cast<int64_t>(fnv1a(new_text)));
  step(db_, hash_);
}

void RawFindIndex::fill(const std::string& select, int number) {
  db_.exec("BEGIN IMMEDIATE");
  sqlite3_stmt* rows = db_.prepare(select);
  const int columns = sqlite3_column_count(rows);
  while (sqlite3_step(rows) == SQLITE_ROW) {
    std::vector<std::string> parts;
    // Column 0 is the identifier; a NULL part counts as empty.
    for (int c = 1; c < columns; ++c) {
      const unsigned char* t = sqlite3_column_text(rows, c);
      parts.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    // The empty old text means nothing is taken out, so these records must not be in the index
    // yet.
    replace(rt::find_order(number, sqlite3_column_int64(rows, 0)), "", text(parts));
  }
  sqlite3_finalize(rows);
  db_.exec("COMMIT");
}

}  // namespace inv::bench
