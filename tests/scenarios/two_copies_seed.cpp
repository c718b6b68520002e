/*
 * Fills a folder with a small set of linked records: configuration, sets, printer, rooms, type,
 * business, policy, items, claim and date. Each record is made in the same order: clear the file's
 * global buffer, set the fields, then add(). A failure does not stop the seeding; the first one
 * comes back as text, and an empty string means that every add succeeded.
 */
#include "scenarios/two_copies_seed.h"

#include "data/current_set.h"
#include "data/records/claims.h"
#include "data/records/company.h"
#include "data/records/dates.h"
#include "data/records/fil.h"
#include "data/records/ins.h"
#include "data/records/invcfg.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/prncfg.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "platform/runtime/records/record_file.h"

namespace inv::test {

namespace {

// Adds the buffer; the first failure is kept.
void add(rt::RecordFile& f, std::string& faults) {
  // Tries again for a file that the opening loop left closed. That loop looks at no error, so a
  // fault is recorded here after the add.
  if (!f.is_open()) f.open_or_create();
  f.add();
  if (f.error() && faults.empty()) faults = f.label() + ": " + f.error_text();
}

}  // namespace

std::string seed_shared_folder() {
  std::string faults;
  data::make_current(1);
  rt::RecordFile* files[] = {&data::file::invcfg, &data::file::FIL,     &data::file::PRNCFG, &data::file::ROOM,
                             &data::file::TYPES,  &data::file::COMPANY, &data::file::INS,    &data::file::INVEN,
                             &data::file::CLAIMS, &data::file::ITEMLIST, &data::file::DATES};
  for (rt::RecordFile* f : files) f->open_or_create();

  data::file::invcfg.clear();
  data::INC.FILID = 1;
  data::INC.COLRNAME = "STANDARD";
  add(data::file::invcfg, faults);
  for (auto [id, name] : {std::pair{1, "Sample"}, {2, "Cottage"}}) {
    // Without clear(), fields not set below would carry over from the record before.
    data::file::FIL.clear();
    data::FIL.FILID = id;
    data::FIL.NAME = name;
    add(data::file::FIL, faults);
  }
  data::file::PRNCFG.clear();
  data::PRN.PRNID = 1;
  data::PRN.PRINTER = "Laser";
  add(data::file::PRNCFG, faults);
  for (const char* room : {SEED_ROOM, "Kitchen"}) {
    data::file::ROOM.clear();
    data::ROO.ROOM = room;
    add(data::file::ROOM, faults);
  }
  data::file::TYPES.clear();
  data::TYP.TYPE = "Misc";
  add(data::file::TYPES, faults);
  data::file::COMPANY.clear();
  data::COM.COMID = 1;
  data::COM.COMPANY = SEED_BUSINESS;
  add(data::file::COMPANY, faults);
  data::file::INS.clear();
  data::INS.SYSID = 1;
  data::INS.TYPE = SEED_POLICY;
  add(data::file::INS, faults);
  // Items name their room and type by text, so these must match the names added above. Item 1 is
  // used by the claim and item 2 by the date record.
  for (auto [id, name, room] : {std::tuple{1, SEED_ITEM, SEED_ROOM}, {2, "Lamp", "Kitchen"}, {3, "Desk", "Kitchen"}}) {
    data::file::INVEN.clear();
    data::INV.INVID = id;
    data::INV.set_DESCRIP(name);
    data::INV.ROOM = room;
    data::INV.TYPE = "Misc";
    data::INV.QTY = 1;
    add(data::file::INVEN, faults);
  }
  data::file::CLAIMS.clear();
  data::CLA.CLAID = 1;
  data::CLA.INSID = 1;
  data::CLA.set_DESCRIPTION("Storm");
  data::CLA.DATE = 90000;
  add(data::file::CLAIMS, faults);
  data::file::ITEMLIST.clear();
  // Ties claim 1 to item 1 through their numbers, which are set by hand above.
  data::ITE.ITEID = 1;
  data::ITE.CLAID = 1;
  data::ITE.INVID = 1;
  data::ITE.TASK = "Replace";
  add(data::file::ITEMLIST, faults);

  data::file::DATES.clear();
  data::DAT.DATID = 1;
  data::DAT.INVID = 2;
  data::DAT.ITEMDATE = 90000;
  data::DAT.DESCRIPTION = "Dust";
  add(data::file::DATES, faults);

  // Closes every file on success and failure alike, so the caller gets the folder with none of
  // them left open here.
  for (rt::RecordFile* f : files) f->close();
  return faults;
}

}  // namespace inv::test
