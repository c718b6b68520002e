// Passes over a whole file, each on statements of its own, so that the walk
// in the file's sequence goes on undisturbed.
#include <algorithm>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/sqlite/row_codec.h"
#include "platform/runtime/records/sqlite/sqlite_table.h"

namespace inv::rt {

// Walks the table in ranges of record pointers, collecting each range's matches before visit sees
// them. A false from visit ends the walk early and still counts as success. With no matches asked
// for, the condition is the constant 0: nothing is visited, though progress is still reported.
Failure SqliteTable::visit_in_file_order(const std::vector<FieldMatch>& any, const std::function<bool(int32_t)>& visit,
                                         const std::function<void(int64_t, int64_t)>& progress) {
  sqlite3* h = db_->handle();
  const std::string table = quoted(def_.label);
  std::string match;
  // ?1 and ?2 are the range's bounds, so the values start at ?3: two fields give "A" = ?3 OR "B" =
  // ?4.
  for (std::size_t i = 0; i < any.size(); ++i)
    match += (i ? " OR " : "") + quoted(def_.fields.at(static_cast<std::size_t>(any[i].field)).name) + " = ?" +
             std::to_string(i + 3);
  const std::string sql[] = {"SELECT max(RECNO), count(*) FROM " + table,
                             "SELECT RECNO FROM " + table + " WHERE RECNO > ?1 AND RECNO <= ?2 AND " +
                                 (match.empty() ? std::string("0") : "(" + match + ")") + " ORDER BY RECNO"};
  sqlite3_stmt* st[2] = {nullptr, nullptr};
  // Every return after this goes through finish, which frees both statements; finalizing one that
  // is still null does nothing.
  auto finish = [&](int rc) {
    for (sqlite3_stmt* x : st) sqlite3_finalize(x);
    return rc == SQLITE_OK || rc == SQLITE_DONE ? Failure{} : db_->failure(rc);
  };
  for (int i = 0; i < 2; ++i) {
    int rc = sqlite3_prepare_v2(h, sql[i].c_str(), -1, &st[i], nullptr);
    if (rc != SQLITE_OK) return finish(rc);
  }
  int rc = sqlite3_step(st[0]);
  if (rc != SQLITE_ROW) return finish(rc);
  // Read once, so records that visit adds beyond last are not walked. In an empty table max is
  // NULL, which reads as 0, and the loop never starts.
  const int64_t last = sqlite3_column_int64(st[0], 0), total = sqlite3_column_int64(st[0], 1);
  sqlite3_reset(st[0]);
  // Blocks small enough to stay in the database's page cache while visit
  // works on their records. The share of the pointers passed stands for the
  // share of the records checked (counting them would cost another pass).
  constexpr int64_t BLOCK = 2048, SHOWN_EVERY = 32 * BLOCK;
  if (progress) progress(0, total);
  // Bindings survive sqlite3_reset, so these are set once and only the range is bound anew for
  // each block.
  for (std::size_t i = 0; i < any.size(); ++i) sqlite3_bind_int64(st[1], static_cast<int>(i) + 3, any[i].value);
  std::vector<int32_t> found;
  for (int64_t from = 0; from < last; from += BLOCK) {
    const int64_t to = std::min(from + BLOCK, last);
    found.clear();
    sqlite3_bind_int64(st[1], 1, from);
    sqlite3_bind_int64(st[1], 2, to);
    while ((rc = sqlite3_step(st[1])) == SQLITE_ROW) found.push_back(static_cast<int32_t>(sqlite3_column_int64(st[1], 0)));
    // Ends the read before visit is called, so no cursor of this walk is open while visit changes
    // the table.
    sqlite3_reset(st[1]);
    if (rc != SQLITE_DONE) return finish(rc);
    for (int32_t p : found)
      if (!visit(p)) return finish(SQLITE_OK);
    // With 1000 records and last at 100000, the block ending at 65536 reports 1000 * 65536 /
    // 100000 = 655, and the final block reports exactly 1000.
    if (progress && (to == last || to % SHOWN_EVERY == 0)) progress(to == last ? total : total * to / last, total);
  }
  return finish(SQLITE_OK);
}

// Each row is decoded into buffer_, the table object's own buffer, before visit is called, so its
// earlier contents are overwritten. The statement is still stepping during visit, which has no way
// to stop it.
Failure SqliteTable::each_with_first_part(int key, const KeyPart& value, const std::vector<int>& fields,
                                          const std::function<void(int32_t)>& visit) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_->handle(), schema_.first_part_sql(key, fields).c_str(), -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    const FieldDef& first = def_.fields[static_cast<std::size_t>(def_.keys[static_cast<std::size_t>(key)].parts.front())];
    bind_part(s, 1, first, part_for(first, value));
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) visit(static_cast<int32_t>(read_row(s, def_, buffer_, &fields)));
  }
  Failure f = db_->failure(rc);
  sqlite3_finalize(s);
  return f;
}

// A null first chooses the statement without a value to bind. Unlike visit_in_file_order, this
// calls visit between steps, with the read still open.
Failure SqliteTable::each_pointer(int key, const KeyPart* first, const std::function<bool(int32_t)>& visit) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_->handle(), schema_.pointers_sql(key, first != nullptr).c_str(), -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    if (first) {
      const FieldDef& f = def_.fields[static_cast<std::size_t>(def_.keys[static_cast<std::size_t>(key)].parts.front())];
      bind_part(s, 1, f, part_for(f, *first));
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
      if (!visit(static_cast<int32_t>(sqlite3_column_int64(s, 0)))) {
        // Makes an early stop end with the same result as a walk that ran out of rows.
        rc = SQLITE_DONE;
        break;
      }
  }
  // Taken before the finalize, while the connection's last error is still the one from this
  // statement.
  Failure f = db_->failure(rc);
  sqlite3_finalize(s);
  return f;
}

}  // namespace inv::rt
