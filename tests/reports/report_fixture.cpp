/*
 * Fills the record files with a small fixed household inventory and runs reports over it with
 * scripted keys, catching the bytes of the work file. The constructor writes the records in one
 * transaction and closes the files; the helpers then reopen what they need to tag, load or change
 * records before run(). The record buffers, the tag queue and the work file's name are shared by
 * the whole process, so fixtures must not overlap, and the destructor closes and clears them.
 * Records refer to each other by number, which makes the order of adding part of the data.
 */
#include "reports/report_fixture.h"

#include <filesystem>

#include "data/fil_stp.h"
#include "data/records/records.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::test {

namespace {

using rt::day_number;
using namespace std::literals;

// The constructor and destructor close just the files listed here, so a file newly used by the
// fixture has to be added.
std::vector<rt::RecordFile*> all_files() {
  using namespace data::file;
  return {&INVEN, &ROOM, &TYPES, &INS, &DATES, &NOTES, &COMPANY, &CLAIMS, &ITEMLIST, &invcfg, &PRNCFG};
}

// Does nothing to a file already open, so helpers can call it without knowing what ran before.
void open(rt::RecordFile& f) {
  if (!f.is_open()) f.open_or_create();
}

// Stores whatever the file's record buffer holds, so the caller fills that first. An error throws
// here, where the bad record is known, and not later as a puzzling difference in a report.
void add(rt::RecordFile& f) {
  open(f);
  f.add();
  if (f.error() != 0) throw std::runtime_error(f.label() + ": " + f.error_text());
}

// A note belongs to a record through the name of its file and its number: "INVEN", 3 is the dining
// table. The buffer is cleared first so that nothing of the previous note is carried along.
void notes(const std::string& kind, int32_t id, const std::string& text) {
  open(data::file::NOTES);
  data::file::NOTES.clear();
  data::NTE.FILE = kind;
  data::NTE.SYSID = id;
  data::NTE.NOTES = text;
  add(data::file::NOTES);
}

// Notes are one text laid out in lines of 63 characters. Filling a line with blanks makes the text
// joined after it start on the next one: "Blade guard and fence included." has 31 characters and
// gets 32 blanks. A longer line would be cut at 63.
std::string padded(const std::string& line) {
  std::string s = line;
  s.resize(63, ' ');
  return s;
}

// The rows below fill this by position, so a field moved here moves its values in each row.
// ins_sysid is the number of the policy named in insur, or 0 without one.
struct Item {
  const char* descrip;
  const char* room;
  const char* type;
  const char* insur;
  int32_t ins_sysid, qty;
  double cost, value, insvalue;
  const char *maker, *sellor, *serial, *model, *bank;
  int32_t check;
  const char *invoice, *datedesc;
  int32_t date;
};

// The thirty lines of the dining table's notes, each full.
std::string dining_notes_line(int k) {
  return std::string("Dining set note, line ") + (k < 10 ? "0" : "") + std::to_string(k) + ".";
}

void add_items() {
  // The row order gives the item numbers: refrigerator 1, kettle 2, dining table 3, toaster 4,
  // table saw 5, mower credit 6, ring 7. The notes, claim lines and the tests' tags use these
  // numbers, so new rows belong at the end. The values also feed the totals in the expected
  // reports: the credit is negative, the kettle has quantity 2 and no policy, and one room is
  // spelt "kitchen".
  const Item items[] = {
      {"Refrigerator", "kitchen", "Appliance", "Homeowners", 1, 1, 1499.00, 1200.00, 1500.00, "Frostline",
       "Appliance World", "FL-998877", "FX-22", "First Federal", 1042, "INV-5521", "Purchased",
       day_number(2019, 3, 14)},
      {"Electric kettle", "Kitchen", "Appliance", "", 0, 2, 39.99, 25.50, 0, "Boilwell", "", "", "", "", 0, "", "", 0},
      {"Oak dining table with six chairs and cover", "Upstairs Living Room", "Furniture", "Homeowners", 1, 1, 2350.00,
       1875.25, 2000.00, "Northern Precision Woodworking Ltd.", "Hartley's Furniture Warehouse Ltd.", "", "Windsor",
       "Visa", 0, "HF-2001", "Delivered", day_number(2015, 9, 2)},
      {"Toaster", "Kitchen", "Appliance", "Homeowners", 1, 1, 45.00, 30.00, 45.00, "Crumb & Co", "Appliance World",
       "CC-4", "T2", "", 0, "", "Bought", day_number(2025, 11, 28)},
      {"Table saw", "Garage", "Tools", "Homeowners", 1, 1, 649.00, 400.00, 650.00, "Sawmaster", "Tool Depot",
       "SM-10-77", "TS10", "First Federal", 1077, "TD-310", "Bought at the spring sale", day_number(2021, 4, 5)},
      {"Mower trade-in credit", "Garage", "Tools", "Homeowners", 1, 1, -75.00, -75.00, 0, "", "Tool Depot", "", "", "",
       0, "TD-415", "Traded", day_number(2024, 5, 20)},
      {"Diamond ring", "Bedroom", "Jewelry", "Jewelry Rider", 2, 1, 4800.00, 6250.00, 6000.00, "Lumiere",
       "Castle Jewellers", "LM-0042", "Solitaire", "Amex", 0, "CJ-889", "Appraised", day_number(2024, 10, 10)},
  };
  for (const Item& i : items) {
    // add_item calls this before it returns, so holding i by reference is sound.
    ReportFixture::add_item([&i] {
      data::InvenRecord& r = data::INV;
      r.set_DESCRIP(i.descrip);
      r.ROOM = i.room;
      r.TYPE = i.type;
      r.INSUR = i.insur;
      r.INS_SYSID = i.ins_sysid;
      r.QTY = i.qty;
      r.COST = i.cost;
      r.VALUE = i.value;
      r.INSVALUE = i.insvalue;
      r.MAKER = i.maker;
      r.SELLOR = i.sellor;
      r.SERIAL = i.serial;
      r.MODEL = i.model;
      r.BANK = i.bank;
      r.CHECK = i.check;
      r.INVOICE = i.invoice;
      r.DATEDESC = i.datedesc;
      r.DATE = i.date;
    });
  }
  notes("INVEN", 1, "Ice maker replaced under warranty in 2023.");
  std::string thirty;
  for (int k = 1; k <= 30; ++k) thirty += padded(dining_notes_line(k));
  notes("INVEN", 3, thirty);
  // 29 lines of 63 blanks, 1827 characters, put the text on the thirtieth line with the others
  // empty.
  notes("INVEN", 4, std::string(29 * 63, ' ') + "Receipt in the blue folder.");
  notes("INVEN", 5, padded("Blade guard and fence included.") + "Serviced April 2024.");
  notes("INVEN", 7, "Certificate GIA 2214; photos in the safe.");
}

void add_names() {
  for (const char* room : {"Bedroom", "Garage", "Kitchen", "Upstairs Living Room"}) {
    data::ROO.ROOM = room;
    add(data::file::ROOM);
  }
  for (const char* type : {"Appliance", "Furniture", "Jewelry", "Tools"}) {
    data::TYP.TYPE = type;
    add(data::file::TYPES);
  }
}

// The policies get numbers 1 and 2, which the items and claims refer to. The second starts and
// expires on the same day, a term of zero days, against 365 for the first.
void add_policies() {
  data::file::INS.clear();
  data::INS = data::InsRecord{1, "Homeowners"sv,         "HO-1234567"sv,         "Acme Mutual Insurance"sv,
                              1, day_number(2026, 1, 1), day_number(2027, 1, 1), 1200.00};
  add(data::file::INS);
  data::INS = data::InsRecord{
      2, "Jewelry Rider"sv, "JR-77"sv, "Beacon Insurance"sv, 0, day_number(2026, 6, 1), day_number(2026, 6, 1), 150.00};
  add(data::file::INS);
  notes("INS", 1, "Renews every January; agent Tom Price.");
}

// The second business leaves some of its texts empty and has no notes, so a report over both meets
// full and missing fields.
void add_businesses() {
  data::COM = data::CompanyRecord{"Acme Mutual Insurance"sv, 1,          "1200 Harbour Street"sv, "Suite 400"sv,
                                  "Leeds LS1 4AB"sv,         "Claims"sv, "0113 496 0000"sv,       "Fax"sv,
                                  "0113 496 0001"sv};
  add(data::file::COMPANY);
  data::COM = data::CompanyRecord{
      "Appliance World"sv, 2, "88 Market Road"sv, ""sv, "Bradford BD1 1AA"sv, "Shop"sv, "01274 555 123"sv, ""sv, ""sv};
  add(data::file::COMPANY);
  notes("COMPANY", 1, padded("Claims line open 8am to 8pm on weekdays.") + "Policy documents by post only.");
}

void add_dates() {
  data::DAT = data::DatesRecord{1, 1, 0, day_number(2027, 3, 1), "Service"sv, "Coil cleaning and door seal check"sv};
  add(data::file::DATES);
  data::DAT = data::DatesRecord{
      1, 2, 0, day_number(2027, 6, 30), "Warranty ends"sv, "Extended warranty from Appliance World ends"sv};
  add(data::file::DATES);
  notes("DATES", 1, padded("Call 0113 496 0100 to book.") + "Keep the service log with the receipt.");
}

// The buffer is cleared before the first claim only. The second sets its number, policy, date and
// description, and the taxes, profit and overhead are not reset here.
void add_claims() {
  data::file::CLAIMS.clear();
  data::CLA.CLAID = 1;
  data::CLA.INSID = 1;
  data::CLA.DATE = day_number(2026, 11, 2);
  data::CLA.set_DESCRIPTION("Kitchen fire");
  data::CLA.TAXES = 5.0;
  data::CLA.PROFIT = 10.0;
  data::CLA.OVERHEAD = 10.0;
  add(data::file::CLAIMS);
  data::CLA.CLAID = 2;
  data::CLA.INSID = 2;
  data::CLA.DATE = day_number(2026, 12, 1);
  data::CLA.set_DESCRIPTION("Lost ring");
  add(data::file::CLAIMS);
  notes("CLAIMS", 1, padded("Fire started at the toaster on 2 November.") + "Fire brigade report number FB-26-1187.");
  // The leading numbers tie a line to its claim and item: {1, 4, 2, ...} is claim 1 and item 4,
  // the toaster. The last text holds eight characters of the description at most, so "Diamond
  // ring" becomes "Diamond " with its blank.
  const data::ItemlistRecord lines[] = {{1, 1, 1, 600.0, "Replace"sv, "Refriger"sv},
                                        {1, 4, 2, 400.0, "Replace"sv, "Toaster"sv},
                                        {2, 7, 3, 6250.0, "Replace"sv, "Diamond "sv}};
  for (const auto& l : lines) {
    data::ITE = l;
    add(data::file::ITEMLIST);
  }
  notes("ITEMLIST", 1, "Smoke damage to the compressor.");
}

// Looks in the working directory alone, and for capital letters only.
bool any_work_file() {
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().extension() == ".TMP" && e.path().filename().string().rfind("ZUV", 0) == 0) return true;
  return false;
}

}  // namespace

ReportFixture::ReportFixture() {
  // An earlier test in the same process may have left values in these globals and tags, so they
  // are reset before a record is written.
  data::XME = data::XmemRecord{};
  data::form_set_names(1);
  data::G = data::Globals{};
  rt::tag_queue().clear();
  rt::Transaction writes;
  // The 1 is the number of the printer record added just below.
  set_configuration("Margaret Ellison", 1);
  data::PRN = data::PrncfgRecord{"Office laser"sv, 1, "027 064"sv, "015"sv, "018"sv};
  add(data::file::PRNCFG);
  add_names();
  add_policies();
  add_items();
  add_businesses();
  add_dates();
  add_claims();
  // Committed before the files are closed, so that the report reads finished data when it opens
  // them.
  writes.commit();
  for (rt::RecordFile* f : all_files()) f->close();
}

ReportFixture::~ReportFixture() {
  for (rt::RecordFile* f : all_files()) f->close();
  rt::tag_queue().clear();
  // The name outlives the fixture, and a later test must not take it for its own work file.
  kit::report_work_file().clear();
}

// The number is set before fill runs, so fill may read or replace it. Counting the records gives
// the next free number only as long as none has been deleted: with the seven items in place the
// next is 8.
void ReportFixture::add_item(const std::function<void()>& fill) {
  open(data::file::INVEN);
  data::file::INVEN.clear();
  data::INV.INVID = data::file::INVEN.records() + 1;
  fill();
  add(data::file::INVEN);
}

// Numbered like the items: the first policy added by a test is 3, after the two of the fixture.
void ReportFixture::add_policy(const std::function<void()>& fill) {
  open(data::file::INS);
  data::file::INS.clear();
  data::INS.SYSID = data::file::INS.records() + 1;
  fill();
  add(data::file::INS);
}

void ReportFixture::empty(rt::RecordFile& file) {
  open(file);
  // Goes up through the record positions until the count is zero, not up to the count at the
  // start, since deleting lowers it on the way. A position that cannot be read is passed over. An
  // empty file never enters the loop.
  for (int32_t rp = file.records() > 0 ? 1 : 0; file.records() > 0; ++rp) {
    file.get(rp);
    if (file.error() == 0) file.del();
  }
}

void ReportFixture::set_configuration(const std::string& owner, int32_t printer) {
  open(data::file::invcfg);
  data::file::invcfg.get(1);
  // Remembered because it decides the ending: an existing record 1 is rewritten with its other
  // fields kept, and otherwise a cleared one is added. Calling this again therefore changes the
  // one configuration and does not make a second.
  const bool found = data::file::invcfg.error() == 0;
  if (!found) data::file::invcfg.clear();
  data::INC.NAME = owner;
  data::INC.PRNID = printer;
  data::INC.COLRNAME = "STANDARD";
  data::INC.FILID = 1;
  if (found)
    data::file::invcfg.put();
  else
    add(data::file::invcfg);
}

void ReportFixture::set_notes(const std::string& kind, int32_t id, const std::string& text) {
  open(data::file::NOTES);
  data::NTE.FILE = kind;
  data::NTE.SYSID = id;
  // The two fields set above are the key for this lookup. A note found is deleted before the new
  // one is added, so a record does not end up with two; an empty text just removes it.
  data::file::NOTES.get(data::NotesRecord::KNOTES);
  if (data::file::NOTES.error() == 0) data::file::NOTES.del();
  if (!text.empty()) notes(kind, id, text);
}

// Starts from an empty queue, so the tags of an earlier call are gone, whatever file they were
// for. The records are tagged in the order given, which need not be that of the key.
void ReportFixture::tag(rt::RecordFile& file, const rt::Key& key, const std::vector<int32_t>& records) {
  open(file);
  rt::tag_queue().clear();
  rt::tag_queue().set_order(file.tag_file(), key.index);
  for (int32_t rp : records) rt::tag_queue().tag(file.tag_file(), rp);
}

// The claim has to be read first, because its INSID says which policy to fetch: claim 1 leads to
// policy 1, Homeowners. Both records stay in their buffers for the report.
void ReportFixture::load_claim(int32_t claim) {
  open(data::file::CLAIMS);
  data::CLA.CLAID = claim;
  data::file::CLAIMS.get(data::ClaimsRecord::KCLAID);
  open(data::file::INS);
  data::INS.SYSID = data::CLA.INSID;
  data::file::INS.get(data::InsRecord::K__);
}

// Leaves the item in its buffer, as if it had been chosen on the screen.
void ReportFixture::load_item(int32_t item) {
  open(data::file::INVEN);
  data::INV.INVID = item;
  data::file::INVEN.get(data::InvenRecord::KINVID);
}

// The keys are queued before the report starts: first the answers to its questions, then the
// check, then the ESC that leaves the routing. The check holds out by reference, which is sound
// because h.run ends before out is returned.
ReportOutput ReportFixture::run(const std::function<void()>& report, const std::vector<int>& answers) {
  ReportOutput out;
  Script& s = h.script();
  for (int k : answers) s.key(k);
  // A pause is never taken by the report's keyboard polls: the check runs at
  // the first real wait for a key, the routing's.
  s.pause(1).check([&out] {
    out.routed = true;
    // The bytes have to be taken now, as the report deletes its work file after the routing. The
    // name is padded with blanks, and clip removes them to get a real file name.
    out.bytes = file_bytes(rt::clip(kit::report_work_file()));
  });
  s.key(keys::ESC);
  out.returned = h.run(report);
  // Looked for only after the run, since during the routing the work file is still meant to be
  // there.
  out.work_file_left = any_work_file();
  return out;
}

}  // namespace inv::test
