/*
 * Sizes the cache of prepared statements and finalizes them at the end, while db_ still holds the
 * connection.
 */
#include "platform/runtime/records/sqlite/sqlite_table.h"

namespace inv::rt {

SqliteTable::SqliteTable(std::shared_ptr<Database> db, const FileDef& def, void* buffer)
    : db_(std::move(db)), def_(def), buffer_(buffer), schema_(def), find_(*db_, def, buffer) {
  // A null slot is not prepared yet, and finalizing it does nothing. Two keys take 6 + 2 * 11 = 28
  // slots.
  slots_.assign(FIXED_SLOTS + def.keys.size() * KEY_SLOTS, nullptr);
}

SqliteTable::~SqliteTable() {
  end_walk();
  for (sqlite3_stmt* s : slots_) sqlite3_finalize(s);
  for (auto& [fields, s] : updates_) sqlite3_finalize(s);
  for (auto& [key, s] : highest_) sqlite3_finalize(s);
  for (auto& [which, w] : narrow_walks_)
    for (sqlite3_stmt* s : w.statements) sqlite3_finalize(s);
}

}  // namespace inv::rt
