// The write rules' side of the find index: each add, rewrite and delete of
// an indexed file's record changes the record's entry in the same write.
#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/sqlite/find_index.h"
#include "platform/runtime/records/sqlite/row_codec.h"
#include "platform/runtime/text/search_fold.h"

namespace inv::rt {

sqlite3_stmt* KeptStatement::get(sqlite3* db, const char* sql, int& rc) {
  rc = SQLITE_OK;
  if (!s_) rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s_);
    s_ = nullptr;
  }
  return s_;
}

bool FindWrites::kept(Failure& f) {
  if (!indexed()) return false;
  auto known = db_.find_kept.find(def_.label);
  if (known != db_.find_kept.end()) return known->second;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = kept_.get(
      db_.handle(), "SELECT 1 FROM \"FIND_FILES\" WHERE LABEL = ?1 AND NUMBER = ?2 AND PARTS = ?3 AND FOLD = ?4", rc);
  bool yes = false;
  if (s) {
    const std::string parts = find_parts_signature(def_), fold = text::fold_version();
    sqlite3_bind_text(s, 1, def_.label.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, def_.find.number);
    sqlite3_bind_text(s, 3, parts.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 4, fold.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
    yes = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) f = db_.failure(rc);
    sqlite3_reset(s);
  }
  // A database without the index (made before it, or by another program)
  // gets it from make(); until then its writes leave it alone.
  db_.find_kept[def_.label] = yes;
  return yes;
}

std::string FindWrites::text_of_row(sqlite3_stmt* s) const {
  RecordCopy as_it_was(def_, buffer_);
  read_row(s, def_, buffer_);
  std::string text = find_text(def_, buffer_);
  as_it_was.restore(buffer_);
  return text;
}

Failure FindWrites::run(KeptStatement& k, const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
  int rc = SQLITE_OK;
  sqlite3_stmt* s = k.get(db_.handle(), sql, rc);
  if (!s) return db_.failure(rc);
  bind(s);
  rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? Failure{} : db_.failure(rc);
}

Failure FindWrites::insert(int64_t order, const std::string& text) {
  // A record without text has no terms, but its hash all the same: the
  // index holds one hash for each record of the files it keeps.
  if (!text.empty()) {
    Failure f = run(add_, "INSERT INTO \"FIND\"(rowid, TEXT) VALUES (?1, ?2)", [&](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, order);
      sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    });
    if (f.code) return f;
  }
  return run(add_doc_, "INSERT OR REPLACE INTO \"FIND_DOCS\"(ID, HASH) VALUES (?1, ?2)", [&](sqlite3_stmt* s) {
    sqlite3_bind_int64(s, 1, order);
    sqlite3_bind_int64(s, 2, static_cast<int64_t>(find_text_hash(text)));
  });
}

Failure FindWrites::added(int32_t record_pointer) {
  Failure f;
  if (!kept(f)) return f;
  return insert(find_order(def_.find.number, record_pointer), find_text(def_, buffer_));
}

Failure FindWrites::removed(int32_t record_pointer, const std::string& old_text) {
  Failure f;
  if (!kept(f)) return f;
  const int64_t order = find_order(def_.find.number, record_pointer);
  int rc = SQLITE_OK;
  sqlite3_stmt* doc = doc_.get(db_.handle(), "SELECT HASH FROM \"FIND_DOCS\" WHERE ID = ?1", rc);
  if (!doc) return db_.failure(rc);
  sqlite3_bind_int64(doc, 1, order);
  rc = sqlite3_step(doc);
  const bool held = rc == SQLITE_ROW;
  const bool same = held && static_cast<uint64_t>(sqlite3_column_int64(doc, 0)) == find_text_hash(old_text);
  sqlite3_reset(doc);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_.failure(rc);
  if (!held) return {};
  // The index takes out the terms it is given: only the text it was given
  // takes out the entry. A record changed behind the program's back leaves
  // its old terms in place, which finds it as a candidate that the caller's
  // check passes by, until the index is made again (inv check says so).
  if (same && !old_text.empty()) {
    f = run(remove_, "INSERT INTO \"FIND\"(\"FIND\", rowid, TEXT) VALUES ('delete', ?1, ?2)", [&](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, order);
      sqlite3_bind_text(s, 2, old_text.data(), static_cast<int>(old_text.size()), SQLITE_STATIC);
    });
    if (f.code) return f;
  }
  return run(remove_doc_, "DELETE FROM \"FIND_DOCS\" WHERE ID = ?1",
             [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, order); });
}

Failure FindWrites::replaced(int32_t record_pointer, const std::string& old_text) {
  Failure f;
  if (!kept(f)) return f;
  std::string text = find_text(def_, buffer_);
  if (text == old_text) return {};
  if (f = removed(record_pointer, old_text); f.code) return f;
  return insert(find_order(def_.find.number, record_pointer), text);
}

}  // namespace inv::rt
