/*
 * Builds the inventory that the export and import tests read back, in whatever directory is
 * current. Each record is made the same way: the file's one shared buffer is cleared, its fields
 * are assigned, and the record is added. The set number has to be chosen before the set's files
 * are opened, and the files are closed before the next set is chosen. Ids tie the records together
 * across files, and the tests repeat many of these literals, row positions included, so a changed
 * value or order of adding has to be followed there.
 */
#include "shell/data_tools/fixture_inventory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "attachments/adding.h"
#include "data/fil_stp.h"
#include "data/records/records.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::test {

namespace {

using namespace inv::data;

// Stores what the file's buffer holds at this moment. A failure is reported with the file's label,
// but the ASSERT leaves this helper alone and the caller goes on.
void add(rt::RecordFile& f) {
  f.add();
  ASSERT_EQ(f.error(), 0) << f.label() << ": " << f.error_text();
}

void open(rt::RecordFile& f) {
  f.open_or_create();
  ASSERT_EQ(f.error(), 0) << f.label() << ": " << f.error_text();
}

// Closes all ten files of a set, also for second_set, which opens just three of them.
void close_set_files() {
  for (rt::RecordFile* f : {&file::INVEN, &file::ROOM, &file::TYPES, &file::INS, &file::DATES, &file::NOTES,
                            &file::COMPANY, &file::CLAIMS, &file::ITEMLIST, &file::ATTACH})
    f->close();
}

// A receipt attached to an item and, the same bytes, to its policy: one content, two links.
void attach_receipt() {
  const std::filesystem::path receipt = "Küche-Beleg, \"kept\".txt";
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before add_files reads them.
  std::ofstream(receipt, std::ios::binary) << "Bought 12/21/2026 \xE2\x82\xAC 1,500.50\n";
  // The order matters: the item's link gets number 1 and the policy's number 2, and the export
  // tests expect those numbers in the file names.
  for (attachments::Owner owner : {attachments::Owner{"INVEN", 1}, attachments::Owner{"INS", 1}}) {
    const attachments::AddReport r = attachments::add_files({owner, {receipt}, "Receipt \"A\", é"});
    ASSERT_EQ(r.added, 1) << attachments::report_text(r);
  }
  // Once attached, the source file is no longer needed; the exports must come from the stored
  // copy.
  std::filesystem::remove(receipt);
}

// FILE and SYSID together name the record the note belongs to, for instance INVEN and 1 for the
// chair.
void note(std::string_view owner, int32_t id, const std::string& text) {
  file::NOTES.clear();
  NTE.FILE = owner;
  NTE.SYSID = id;
  NTE.NOTES = text;
  add(file::NOTES);
}

void first_set() {
  form_set_names(1);
  for (rt::RecordFile* f : {&file::INVEN, &file::ROOM, &file::TYPES, &file::INS, &file::DATES, &file::NOTES,
                            &file::COMPANY, &file::CLAIMS, &file::ITEMLIST, &file::ATTACH})
    open(*f);
  for (const char* room : {"Kitchen", " Den, upstairs"}) {
    // Without the clear, values of the record added before would stay in the buffer and be stored
    // again.
    file::ROOM.clear();
    ROO.ROOM = room;
    add(file::ROOM);
  }
  for (const char* type : {"Furniture", "Café \"Electronics\""}) {
    file::TYPES.clear();
    TYP.TYPE = type;
    add(file::TYPES);
  }
  struct Company {
    int32_t id;
    const char* name;
  };
  // These ids are referred to below: the chair has business 1 as maker and 2 as seller, and the
  // policy has 3 as its carrier.
  for (Company c : {Company{1, "Maker étude"}, Company{2, "Shop \"B\", Ltd"}, Company{3, "Carrier Co"}}) {
    file::COMPANY.clear();
    COM.COMPANY = c.name;
    COM.COMID = c.id;
    COM.ADDRESS1 = "1 Main St, Apt " + std::to_string(c.id);
    COM.ADDRESS2 = "Springfield";
    COM.ADDRESS3 = "\"North\" ½ Łódź 東京";
    COM.PHONEA = "Office";
    COM.PHONE1 = "(555) 010-000" + std::to_string(c.id);
    COM.PHONEB = "Fax";
    COM.PHONE2 = "555-0199";
    add(file::COMPANY);
  }
  file::INS.clear();
  INS.SYSID = 1;
  INS.TYPE = "Home contents";
  INS.POLICY = "P-1, \"A\"";
  INS.COMPANY = "Carrier Co";
  INS.COMID = 3;
  INS.START = rt::day_number(2026, 1, 1);
  INS.EXPIRATION = rt::day_number(2026, 12, 31);
  INS.PREMIUM = 345.67;
  add(file::INS);

  file::INVEN.clear();
  INV.TYPE = "Furniture";
  INV.INVID = 1;
  INV.SOUID = 2;
  INV.MAKID = 1;
  INV.INS_SYSID = 1;
  INV.QTY = 3;
  INV.COST = 1234.56;
  INV.VALUE = 1500.5;
  INV.BANK = "Visa, card";
  INV.CHECK = 1042;
  INV.INVOICE = "INV-77";
  INV.INSVALUE = 99999999.99;
  // A setter rather than an assignment, because the description is also kept in parts: DESCRIP_A
  // gets its first eight characters.
  INV.set_DESCRIP("Chair, oak \"Windsor\" ½ price");
  INV.MAKER = "Maker étude";
  INV.SERIAL = "SN 0001";
  INV.MODEL = "W-2";
  INV.SELLOR = "Shop \"B\", Ltd";
  INV.DATEDESC = "Purchase";
  INV.DATE = rt::day_number(2026, 12, 21);
  INV.ROOM = "Kitchen";
  INV.INSUR = "Home contents";
  add(file::INVEN);
  // The second item sets few fields, so it shows how cleared ones are written, such as SOUID as 0.
  file::INVEN.clear();
  INV.TYPE = "Café \"Electronics\"";
  INV.INVID = 2;
  INV.QTY = 1;
  // The whole part is 0, so the minus sign has to be written for its own sake.
  INV.COST = -0.01;
  INV.set_DESCRIP("Radio");
  INV.DATE = rt::day_number(1801, 1, 1);
  INV.ROOM = " Den, upstairs";
  add(file::INVEN);

  file::DATES.clear();
  DAT.INVID = 1;
  DAT.DATID = 1;
  DAT.FLAG = 1;
  DAT.ITEMDATE = rt::day_number(2099, 12, 31);
  DAT.TASK = "kept";
  DAT.DESCRIPTION = "Polish, wax \"twice\"";
  add(file::DATES);

  file::CLAIMS.clear();
  CLA.CLAID = 1;
  CLA.INSID = 1;
  CLA.DATE = rt::day_number(2026, 6, 15);
  CLA.set_DESCRIPTION("Water damage, kitchen");
  CLA.TAXES = 8.5;
  CLA.PROFIT = 10;
  CLA.OVERHEAD = 99.9;
  add(file::CLAIMS);

  file::ITEMLIST.clear();
  ITE.CLAID = 1;
  ITE.INVID = 1;
  ITE.ITEID = 1;
  // Four decimals, unlike the money fields of an item, which are exported with two.
  ITE.AMOUNT = 1234.5678;
  ITE.TASK = "Replace";
  ITE.DESCRIPA = "Chair, o";
  add(file::ITEMLIST);

  // Added first, so the long note is row 1 of the exported NOTES file, where the tests look for
  // it.
  note("INVEN", 1, fixture_note());
  note("DATES", 1, "Dated tasks, all of them");
  note("INS", 1, "Policy note");
  note("CLAIMS", 1, "Claim note \"urgent\"");
  note("ITEMLIST", 1, "Line note");
  note("COMPANY", 2, "Shop note");
  attach_receipt();
  close_set_files();
}

// Opens just three files, so the set has no claims, notes or policies; an export then writes a
// header alone for them. The desk gets no date on purpose of the null check in JSON.
void second_set() {
  form_set_names(2);
  open(file::ROOM);
  open(file::TYPES);
  open(file::INVEN);
  file::ROOM.clear();
  ROO.ROOM = "Office";
  add(file::ROOM);
  file::TYPES.clear();
  TYP.TYPE = "Desk";
  add(file::TYPES);
  file::INVEN.clear();
  INV.INVID = 1;
  INV.set_DESCRIP("Desk, steel");
  INV.ROOM = "Office";
  INV.TYPE = "Desk";
  INV.QTY = 1;
  add(file::INVEN);
  close_set_files();
}

void shared_files() {
  open(file::FIL);
  // The ids are the numbers of the two sets written above.
  for (auto [id, name] : {std::pair<int32_t, const char*>{1, "Home, main"}, {2, "Office \"2\""}}) {
    file::FIL.clear();
    FIL.FILID = id;
    FIL.NAME = name;
    add(file::FIL);
  }
  open(file::PRNCFG);
  file::PRNCFG.clear();
  PRN.PRINTER = "Laser, hall";
  PRN.PRNID = 1;
  PRN.SETUP = "027 064";
  PRN.CONDENSE = "015";
  PRN.FINISHUP = "012";
  add(file::PRNCFG);
  open(file::invcfg);
  file::invcfg.clear();
  INC.NAME = "Ann Owner";
  INC.PRNID = 1;
  INC.COLRNAME = "STANDARD";
  INC.FILID = 1;
  add(file::invcfg);
  for (rt::RecordFile* f : {&file::FIL, &file::PRNCFG, &file::invcfg}) f->close();
}

void kit_files() {
  rt::RecordFile& help = kit::help_pages_file();
  open(help);
  help.clear();
  kit::LDH.PROCNAME = "INVFF";
  kit::LDH.LABELNAME = "Global";
  kit::LDH.COLORFG = 14;
  kit::LDH.COLORBG = 1;
  kit::LDH.LINE1 = "Line one, \"quoted\"";
  kit::LDH.LINE2 = "Line two é Ω";
  kit::LDH.LINE3 = "Line three";
  kit::LDH.SELECT = "X";
  kit::LDH.UPDATED = 1234567;
  kit::LDH.EXPORT = 1;
  add(help);
  help.close();

  rt::RecordFile& colours = kit::colour_file();
  colours.create();
  open(colours);
  colours.clear();
  kit::YCM.SETNAME = "TEST, blue";
  // Each entry differs: 0 gives {0, 63, 0} and 15 gives {15, 48, 45}. The casts are needed because
  // the arithmetic yields int, which braces refuse to narrow to a byte.
  for (uint8_t i = 0; i < 16; ++i) kit::YCM.G_COLOR[i] = {i, static_cast<uint8_t>(63 - i), static_cast<uint8_t>(i * 3)};
  add(colours);
  colours.close();
}

}  // namespace

std::string fixture_note() {
  std::string text;
  for (int line = 1; line <= NotesRecord::LINES; ++line) {
    std::string l = "Line " + std::to_string(line) + ", \"quoted\" é 東";
    if (line % 3 == 0) l += "    ";  // blanks at its end
    while (line % 2 == 0 && rt::len(l) < NotesRecord::LINE_LENGTH) l += '=';
    // The memo holds no line breaks, so every line needs the same width for the next one to start
    // in its place.
    l = rt::pad(l, NotesRecord::LINE_LENGTH);
    text += l;
  }
  // The last line ends with text, so nothing is clipped from the memo.
  text.back() = '.';
  return text;
}

void write_fixture_inventory() {
  first_set();
  second_set();
  shared_files();
  kit_files();
  // second_set leaves set 2 chosen; callers that go on to use the record files start from set 1.
  form_set_names(1);
}

}  // namespace inv::test
