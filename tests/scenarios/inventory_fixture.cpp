/*
 * Fills the record files of inventory set 1 for a test and reads them back, all through the shared
 * record buffers in data. An add clears the file's buffer, sets its fields and stores it; a read
 * puts the key into the buffer, fetches the record and leaves it there for the caller. A later add
 * or read of the same file therefore replaces what an earlier one left. Files are opened or
 * created at their first use here, after the constructor has set up the set, and the destructor
 * closes them.
 */
#include "scenarios/inventory_fixture.h"

#include "data/records/attach.h"
#include "data/records/claims.h"
#include "data/records/company.h"
#include "data/records/dates.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "data/fil_stp.h"
#include "data/working_storage.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"
#include "shell/shell.h"

namespace inv::test {

namespace {

// The files the destructor closes and count() can find. One left out would stay open into the next
// test and be counted as -1.
rt::RecordFile* const SET_FILES[] = {&data::file::INVEN, &data::file::ROOM,     &data::file::TYPES,
                                     &data::file::INS,   &data::file::DATES,    &data::file::NOTES,
                                     &data::file::COMPANY, &data::file::CLAIMS, &data::file::ITEMLIST,
                                     &data::file::ATTACH};

// Opens the file at its first use and hands it back, so a call can be chained on it. Later calls
// find it open and change nothing.
rt::RecordFile& opened(rt::RecordFile& f) {
  if (!f.is_open()) f.open_or_create();
  return f;
}

// The highest identifier of a file by its identifier key, + 1.
int32_t next_id(rt::RecordFile& f, const rt::Key& key, const int32_t& id) {
  // Steps back from the end of the key to its last record, whose identifier lands in the buffer.
  // The id parameter is a reference to that buffer field, so it shows the new value after
  // previous(); a copy would hold the old one. A highest identifier of 7 gives 8, and an empty
  // file fails the step and gives 1.
  opened(f).set_end(key);
  f.previous();
  return f.error() ? 1 : id + 1;
}

// Stores the buffer as a new record. A failed ASSERT returns from this helper alone: the test is
// marked as failed, but the calling add_ method goes on.
void add(rt::RecordFile& f) {
  f.add();
  ASSERT_EQ(f.error(), 0) << f.error_text();
}

}  // namespace

InventorySet::InventorySet() {
  // As the program's start does: the forms of one side pick records of the other.
  shell::hand_in_pickers();
  // These globals outlive a test, so each one starts from fresh values; otherwise a last location
  // or type remembered by an earlier test would show up in a new item.
  data::XME = data::XmemRecord{};
  data::form_set_names(1);
  data::G = data::Globals{};
  rt::tag_queue().clear();
}

// The body runs before the members are destroyed, so the files are closed while the temporary
// directory still exists.
InventorySet::~InventorySet() {
  for (rt::RecordFile* f : SET_FILES) f->close();
  rt::tag_queue().clear();
}

void InventorySet::add_rooms(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    opened(data::file::ROOM).clear();
    data::ROO.ROOM = n;
    add(data::file::ROOM);
  }
}

void InventorySet::add_types(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    opened(data::file::TYPES).clear();
    data::TYP.TYPE = n;
    add(data::file::TYPES);
  }
}

int32_t InventorySet::add_item(const Item& i) {
  // next_id also opens the file, which is why clear() can follow directly. The number is kept in a
  // local because clear() wipes the buffer it was read from.
  int32_t id = next_id(data::file::INVEN, data::InvenRecord::KINVID, data::INV.INVID);
  data::file::INVEN.clear();
  data::INV.INVID = id;
  data::INV.set_DESCRIP(i.description);
  data::INV.ROOM = i.room;
  data::INV.TYPE = i.type;
  data::INV.QTY = i.quantity;
  data::INV.VALUE = i.value;
  data::INV.COST = i.cost;
  data::INV.INSVALUE = i.insured;
  data::INV.MAKER = i.maker;
  data::INV.MAKID = i.maker_id;
  data::INV.SELLOR = i.source;
  data::INV.SOUID = i.source_id;
  data::INV.INSUR = i.policy;
  data::INV.INS_SYSID = i.policy_id;
  data::INV.DATE = i.date;
  data::INV.DATEDESC = "Purchase";
  add(data::file::INVEN);
  return id;
}

int32_t InventorySet::add_policy(const std::string& type, int32_t start, int32_t expiration, double premium,
                                 int32_t carrier, const std::string& carrier_name) {
  int32_t id = next_id(data::file::INS, data::InsRecord::K__, data::INS.SYSID);
  data::file::INS.clear();
  data::INS.SYSID = id;
  data::INS.TYPE = type;
  data::INS.START = start;
  data::INS.EXPIRATION = expiration;
  data::INS.PREMIUM = premium;
  data::INS.COMID = carrier;
  data::INS.COMPANY = carrier_name;
  add(data::file::INS);
  return id;
}

int32_t InventorySet::add_business(const std::string& name) {
  int32_t id = next_id(data::file::COMPANY, data::CompanyRecord::KCOMID, data::COM.COMID);
  data::file::COMPANY.clear();
  data::COM.COMID = id;
  data::COM.COMPANY = name;
  add(data::file::COMPANY);
  return id;
}

int32_t InventorySet::add_task(int32_t item, int32_t date, const std::string& description, int32_t flag) {
  int32_t id = next_id(data::file::DATES, data::DatesRecord::KDATID, data::DAT.DATID);
  data::file::DATES.clear();
  data::DAT.DATID = id;
  data::DAT.INVID = item;
  data::DAT.ITEMDATE = date;
  data::DAT.DESCRIPTION = description;
  data::DAT.FLAG = flag;
  add(data::file::DATES);
  return id;
}

// A note has no number of its own: the owner's file label and the owner's identifier together are
// its key, such as "INVEN" with an item's number.
void InventorySet::add_note(const std::string& owner, int32_t id, const std::string& text) {
  opened(data::file::NOTES).clear();
  data::NTE.FILE = owner;
  data::NTE.SYSID = id;
  data::NTE.NOTES = text;
  add(data::file::NOTES);
}

int32_t InventorySet::add_claim_record(const Claim& c) {
  int32_t id = next_id(data::file::CLAIMS, data::ClaimsRecord::KCLAID, data::CLA.CLAID);
  data::file::CLAIMS.clear();
  data::CLA.CLAID = id;
  data::CLA.INSID = c.policy;
  data::CLA.set_DESCRIPTION(c.description);
  data::CLA.DATE = c.date;
  data::CLA.OVERHEAD = c.overhead;
  data::CLA.PROFIT = c.profit;
  data::CLA.TAXES = c.tax;
  add(data::file::CLAIMS);
  return id;
}

int32_t InventorySet::add_line(int32_t claim, int32_t item, double amount, const std::string& task) {
  int32_t id = next_id(data::file::ITEMLIST, data::ItemlistRecord::KITEID, data::ITE.ITEID);
  // The line copies the item's description, and an item that does not exist gives an empty one.
  // This read replaces the INVEN buffer. The class name is needed because the parameter item hides
  // the method.
  std::string description = InventorySet::item(item) ? data::INV.DESCRIP_A.str() : std::string();
  data::file::ITEMLIST.clear();
  data::ITE.ITEID = id;
  data::ITE.CLAID = claim;
  data::ITE.INVID = item;
  data::ITE.DESCRIPA = description;
  data::ITE.AMOUNT = amount;
  data::ITE.TASK = task;
  add(data::file::ITEMLIST);
  return id;
}

namespace {
// The record with the identifier into its buffer; false when there is none.
bool read(rt::RecordFile& f, const rt::Key& key, int32_t& field, int32_t id) {
  // The key field is set after clear(), which would wipe it. The reference field must be the one
  // the key is built on, or get() would look for another value.
  opened(f).clear();
  field = id;
  f.get(key);
  return f.error() == 0;
}
}  // namespace

bool InventorySet::item(int32_t id) { return read(data::file::INVEN, data::InvenRecord::KINVID, data::INV.INVID, id); }
bool InventorySet::policy(int32_t id) { return read(data::file::INS, data::InsRecord::K__, data::INS.SYSID, id); }
bool InventorySet::business(int32_t id) {
  return read(data::file::COMPANY, data::CompanyRecord::KCOMID, data::COM.COMID, id);
}
bool InventorySet::task(int32_t id) { return read(data::file::DATES, data::DatesRecord::KDATID, data::DAT.DATID, id); }
bool InventorySet::claim(int32_t id) {
  return read(data::file::CLAIMS, data::ClaimsRecord::KCLAID, data::CLA.CLAID, id);
}
bool InventorySet::line(int32_t id) {
  return read(data::file::ITEMLIST, data::ItemlistRecord::KITEID, data::ITE.ITEID, id);
}

std::string InventorySet::note(const std::string& owner, int32_t id) {
  opened(data::file::NOTES).clear();
  data::NTE.FILE = owner;
  data::NTE.SYSID = id;
  data::file::NOTES.get(data::NotesRecord::KNOTES);
  return data::file::NOTES.error() ? "<none>" : data::NTE.NOTES.text;
}

std::vector<std::string> InventorySet::tasks(int32_t item) {
  rt::RecordFile& f = opened(data::file::DATES);
  std::vector<std::string> out;
  // The item is set on a buffer of lowest values, so the position lies before its first task
  // whatever the date. The loop then steps forward and stops at the first task of another item or
  // at the end of the file.
  f.clear(rt::ClearMode::Lowest);
  data::DAT.INVID = item;
  f.set(data::DatesRecord::KITEMDATE);
  for (f.next(); f.error() == 0 && data::DAT.INVID == item; f.next()) out.push_back(data::DAT.DESCRIPTION.clip());
  return out;
}

std::vector<int32_t> InventorySet::lines_of(int32_t claim) {
  rt::RecordFile& f = opened(data::file::ITEMLIST);
  std::vector<int32_t> out;
  // The same walk as in tasks(): from the lowest key of this claim until a line of another claim
  // or the end.
  f.clear(rt::ClearMode::Lowest);
  data::ITE.CLAID = claim;
  f.set(data::ItemlistRecord::KCLAID);
  for (f.next(); f.error() == 0 && data::ITE.CLAID == claim; f.next()) out.push_back(data::ITE.ITEID);
  return out;
}

int InventorySet::count(const char* label) {
  // Counting opens the file and creates it when needed, so a file nothing was stored in counts 0;
  // a label that is not in the list gives -1.
  for (rt::RecordFile* f : SET_FILES)
    if (f->label() == label) return opened(*f).records();
  return -1;
}

void InventorySet::load_item(int32_t id) { ASSERT_TRUE(item(id)); }

void InventorySet::load_claim(int32_t id) {
  ASSERT_TRUE(claim(id));
  // A claim whose policy is not found gets an empty INS buffer, so the policy of an earlier read
  // is not taken for its own.
  if (!policy(data::CLA.INSID)) data::file::INS.clear();
}

// Runs the form on whatever record the buffer holds, while the script queued beforehand supplies
// the keys. Load the record and queue the keys first; the result is copied out once the run is
// over.
engine::FormResult InventorySet::open_form(engine::FormResult (*form)(const engine::FormRequest&), uint8_t action) {
  engine::FormResult r;
  EXPECT_TRUE(h.run([&] { r = form({action, 0}); })) << Headless::dump();
  return r;
}

std::string shown(int row, int col, int length) { return rt::clip(Headless::text(row, col, length)); }

}  // namespace inv::test
