#include "support/raw_find.h"

#include <cstdio>
#include <cstdlib>

namespace inv::bench {

namespace {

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

}  // namespace

RawFindIndex::RawFindIndex(const RawDatabase& db)
    : db_(db),
      out_(db.prepare("INSERT INTO FIND(FIND, rowid, TEXT) VALUES ('delete', ?1, ?2)")),
      in_(db.prepare("INSERT INTO FIND(rowid, TEXT) VALUES (?1, ?2)")),
      hash_(db.prepare("INSERT OR REPLACE INTO FIND_DOCS(ID, HASH) VALUES (?1, ?2)")) {}

RawFindIndex::~RawFindIndex() {
  for (sqlite3_stmt* s : {out_, in_, hash_}) sqlite3_finalize(s);
}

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
    if (!part.empty() && part.back() == ' ') part.pop_back();
    if (part.empty()) continue;
    if (!out.empty()) out += '\n';
    out += part;
  }
  return out;
}

void RawFindIndex::replace(int64_t order, const std::string& old_text, const std::string& new_text) {
  if (old_text == new_text) return;
  for (auto [s, text] : {std::pair{out_, &old_text}, {in_, &new_text}}) {
    if (text->empty()) continue;
    sqlite3_bind_int64(s, 1, order);
    sqlite3_bind_text(s, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    step(db_, s);
  }
  sqlite3_bind_int64(hash_, 1, order);
  sqlite3_bind_int64(hash_, 2, static_cast<int64_t>(fnv1a(new_text)));
  step(db_, hash_);
}

}  // namespace inv::bench
