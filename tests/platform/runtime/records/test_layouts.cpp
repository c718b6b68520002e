/*
 * Builds the file definitions the record tests share and passes SQL text on to plain_rows(). Each
 * definition is a function's static, made on the first call, so key() can safely keep its address.
 */
#include "test_layouts.h"

#include "support/plain_sql.h"

namespace inv::test {

const rt::FileDef& room_def() {
  static const rt::FileDef d{"ROOM", "ROO", {INV_FIELD(Room, ROOM)}, {}, {{"BY_ROOM", {0}, true}}};
  return d;
}

const rt::FileDef& item_def() {
  // Keys and the group name fields by position from 0: BY_LOCATION {5, 3} is ROOM then DESCRIP_A,
  // and DESCRIP takes 2 fields from position 3. Reordering the fields means renumbering these.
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
  return plain_rows(path, sql);
}

}  // namespace inv::test
