/*
 * Defines the record layouts the tests share and a helper that reads a database through SQLite
 * itself, so that stored results are checked without the record code under test. Each layout is a
 * static built on its first call and returned by reference, so a key may hold its address.
 */
#include "test_layouts.h"

namespace inv::test {

const rt::FileDef& room_def() {
  static const rt::FileDef d{"ROOM", "ROO", {INV_FIELD(Room, ROOM)}, {}, {{"BY_ROOM", {0}, true}}};
  return d;
}

const rt::FileDef& item_def() {
  // Groups and keys name fields by position in this list, from 0: BY_LOCATION {5, 3} is ROOM, then
  // DESCRIP_A. A field inserted in the middle shifts them all.
  static const rt::FileDef d{
      "INVEN",
      "INV",
      {INV_FIELD(Item, TYPE), INV_FIELD(Item, INVID), INV_FIELD(Item, COST), INV_FIELD(Item, DESCRIP_A),
       INV_FIELD(Item, DESCRIP_B), INV_FIELD(Item, ROOM), INV_FIELD(Item, INS_SYSID), INV_FIELD(Item, QTY),
       INV_FIELD(Item, FLAG), INV_FIELD(Item, AMOUNT)},
      {{"DESCRIP", 3, 2}},
      {{"BY_LOCATION", {5, 3}}, {"KINS_SYSID", {6}}, {"KINVID", {1}, true}, {"BY_TYPE", {0, 3}}}};
  return d;
}

const rt::FileDef& fil_def() {
  static const rt::FileDef d{"FIL", "FIL", {INV_FIELD(Fil, FILID), INV_FIELD(Fil, NAME)}, {},
                             {{"KFILID", {0}, true, true}, {"KNAME", {1}}}};
  return d;
}

const rt::FileDef& note_def() {
  static const rt::FileDef d{"NOTES", "NTE", {INV_FIELD(Note, FILE), INV_FIELD(Note, SYSID), INV_FIELD(Note, NOTES)},
                             {}, {{"KNOTES", {0, 1}, true}}};
  return d;
}

std::vector<std::vector<std::string>> query(const std::string& path, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  // SQL that does not prepare gives one row, ERROR and the message, so a test reading [0][0] fails
  // with a mismatch instead of indexing an empty result.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      rows.push_back(std::move(row));
    }
  } else {
    rows.push_back({"ERROR", sqlite3_errmsg(db)});
  }
  // The statement must go before the connection, which sqlite3_close would otherwise refuse to
  // close.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

}  // namespace inv::test
