/*
 * Fills and reads back the location, type and item files through the shared global records, so
 * every add or listing overwrites what those records held. The constructor sets the file names of
 * set 1 before a file is opened; the other methods open a file on first need. The destructor's
 * body closes the files before the temporary directory member is destroyed.
 */
#include "scenarios/rooms_types_fixture.h"

#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "data/working_storage.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"

namespace inv::test {

namespace {
// Leaves an open file alone, so a helper can be called repeatedly and also after a run.
void open(rt::RecordFile& f) {
  if (!f.is_open()) f.open_or_create();
}
}  // namespace

RoomsTypes::RoomsTypes() {
  data::XME = data::XmemRecord{};
  data::XME.NAME_INV = "DATA\\INV00001";
  data::XME.NAME_ROO = "DATA\\LOC00001";
  data::XME.NAME_TYP = "DATA\\TYP00001";
  data::G.ACTION = 0;
}

RoomsTypes::~RoomsTypes() {
  data::file::INVEN.close();
  data::file::ROOM.close();
  data::file::TYPES.close();
}

void RoomsTypes::add_rooms(const std::vector<std::string>& names) {
  open(data::file::ROOM);
  for (const std::string& n : names) {
    data::ROO.ROOM = n;
    data::file::ROOM.add();
  }
}

void RoomsTypes::add_types(const std::vector<std::string>& names) {
  open(data::file::TYPES);
  for (const std::string& n : names) {
    data::TYP.TYPE = n;
    data::file::TYPES.add();
  }
}

void RoomsTypes::add_item(const std::string& description, const std::string& room, const std::string& type) {
  open(data::file::INVEN);
  data::file::INVEN.clear();
  data::INV.set_DESCRIP(description);
  data::INV.ROOM = room;
  data::INV.TYPE = type;
  // Numbers items from 1 by the record count, which stays unique as long as no item is deleted
  // between adds.
  data::INV.INVID = data::file::INVEN.records() + 1;
  data::file::INVEN.add();
}

std::vector<std::string> RoomsTypes::rooms() {
  open(data::file::ROOM);
  std::vector<std::string> out;
  data::file::ROOM.set_start(data::RoomRecord::BY_ROOM);
  // Reading past the last record sets the error that ends the loop; an empty file gives an empty
  // list.
  for (data::file::ROOM.next(); !data::file::ROOM.error(); data::file::ROOM.next())
    out.push_back(data::ROO.ROOM.clip());
  return out;
}

std::vector<std::string> RoomsTypes::items_by_location() {
  open(data::file::INVEN);
  std::vector<std::string> out;
  data::file::INVEN.set_start(data::InvenRecord::BY_LOCATION);
  for (data::file::INVEN.next(); !data::file::INVEN.error(); data::file::INVEN.next())
    out.push_back(data::INV.ROOM.clip() + "/" + rt::clip(data::INV.DESCRIP()));
  return out;
}

std::string RoomsTypes::listed(int n) { return rt::clip(Headless::text(list_screen_row(n), 52, 25)); }

// Home comes first because Del removes what is at the cursor; 25 deletes cover the whole name
// field.
void RoomsTypes::clear_name(Script& s) {
  s.key(keys::HOME);
  for (int i = 0; i < 25; ++i) s.key(keys::DEL);
}

}  // namespace inv::test
