// The data's invariants over records held in memory: a consistent set has
// none, and each kind of broken reference, identifier and copy is named
// with its record.
#include "data/invariants.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/records/records.h"

namespace inv::data {
namespace {

using Files = std::map<std::string, StoredFile>;

// Adds a record to the file its type belongs to, making the entry if the map has none. Pointers
// run on from the last record's: the first is 1, the next 2. The expected lines name records by
// these numbers, so the order of the puts matters.
template <typename R>
void put(Files& files, const R& record) {
  StoredFile& f = files[R::layout.label];
  f.file = &catalog_file(R::layout.label);
  f.present = true;
  int32_t pointer = f.records.empty() ? 1 : f.records.back().pointer + 1;
  f.records.push_back({pointer, std::make_unique<TypedBuffer<R>>(record)});
}

// Gives the file's first record by reference, so that a case can change it in place. The file must
// hold at least one: at() throws for an unknown label, but front() on an empty list is undefined.
// The cast holds because put files each record under its own type's label.
template <typename R>
R& first(Files& files) {
  return *static_cast<R*>(files.at(R::layout.label).records.front().buffer->data());
}

// One of everything, each reference kept.
Files consistent_set() {
  Files files;
  // Every file of a set gets an entry marked present, even if no record is put in it. The shared
  // files are left out and are made by the tests that need them.
  for (const CatalogFile& c : record_catalog())
    if (c.place == Place::Set) files[c.label()] = StoredFile{&c, true, {}, 0, ""};
  RoomRecord room;
  room.ROOM = "Kitchen";
  put(files, room);
  TypesRecord type;
  type.TYPE = "Furniture";
  put(files, type);
  CompanyRecord company;
  company.COMID = 1;
  company.COMPANY = "Acme";
  put(files, company);
  InsRecord policy;
  policy.SYSID = 1;
  policy.TYPE = "Home";
  policy.COMID = 1;
  // A copy of the name of the business that COMID points to; the two must agree.
  policy.COMPANY = "Acme";
  put(files, policy);
  InvenRecord item;
  item.INVID = 1;
  item.set_DESCRIP("Chair, oak");
  item.ROOM = "KITCHEN";  // typed in another case: the key ignores it
  item.TYPE = "Furniture";
  item.INS_SYSID = 1;
  // A copy of policy 1's TYPE, "Home". It is in another case on purpose, and still matches.
  item.INSUR = "home";
  item.MAKID = 1;
  item.MAKER = "Acme";
  put(files, item);
  DatesRecord task;
  task.INVID = 1;
  task.DATID = 1;
  put(files, task);
  ClaimsRecord claim;
  claim.CLAID = 1;
  claim.INSID = 1;
  put(files, claim);
  ItemlistRecord line;
  line.CLAID = 1;
  line.INVID = 1;
  line.ITEID = 1;
  // The first eight characters of the item's description, as the lines about this record quote it.
  line.DESCRIPA = "Chair, o";
  put(files, line);
  // One note for each kind of owner, FILE giving the owner's file and SYSID its identifier. The
  // order fixes the record numbers: the COMPANY note is the sixth, which is why the case
  // "identifier 0" expects NOTES record 6.
  for (auto [owner, id] : std::vector<std::pair<const char*, int32_t>>{
           {"INVEN", 1}, {"DATES", 1}, {"INS", 1}, {"CLAIMS", 1}, {"ITEMLIST", 1}, {"COMPANY", 1}}) {
    NotesRecord note;
    note.FILE = owner;
    note.SYSID = id;
    put(files, note);
  }
  return files;
}

// Puts a newline after each violation, so that no violations give "" and a comparison covers the
// number of lines and their order as well as their words.
std::string all_lines(const std::vector<Violation>& v) {
  std::string out;
  for (const Violation& x : v) out += violation_line(x) + "\n";
  return out;
}

// The base for the cases below: if this set had a violation of its own, its line would turn up in
// each of them.
TEST(Invariants, AConsistentSetHasNone) {
  EXPECT_EQ(all_lines(violations(consistent_set(), set_references())), "");
}

// One change to a consistent set and what it must lead to. The expected text has no newline at its
// end, as the loop adds it; where a change breaks several rules, the lines are joined by newlines.
struct Case {
  const char* name;
  std::function<void(Files&)> change;
  std::string expected;  // one line, or "" when the change breaks nothing
};

TEST(Invariants, EachBrokenRuleIsOneLineNamingTheRecord) {
  // A change can reach further than its own record. With the business's COMID at 0, that record is
  // reported, and so are the item, the policy and the note that still point to business 1.
  const std::vector<Case> cases = {
      {"location missing", [](Files& f) { first<InvenRecord>(f).ROOM = "Attic"; },
       "INVEN record 1 (item 1 \"Chair, oak\"): location \"Attic\" (ROOM) is not in ROOM"},
      // Names match as the key compares them: by their collation keys, in
      // which accents count and characters such as a joiner do not.
      {"location with an accent the key keeps", [](Files& f) { first<InvenRecord>(f).ROOM = "Kitch\u00e9n"; },
       "INVEN record 1 (item 1 \"Chair, oak\"): location \"Kitch\u00e9n\" (ROOM) is not in ROOM"},
      {"location with a joiner the key leaves out", [](Files& f) { first<InvenRecord>(f).ROOM = "Kitch\u200den"; },
       ""},
      {"no type", [](Files& f) { first<InvenRecord>(f).TYPE = ""; },
       "INVEN record 1 (item 1 \"Chair, oak\"): has no type (TYPE)"},
      {"policy missing", [](Files& f) { first<InvenRecord>(f).INS_SYSID = 9; },
       "INVEN record 1 (item 1 \"Chair, oak\"): policy 9 (INS_SYSID) is not in INS"},
      {"no policy is allowed",
       [](Files& f) {
         // An item without a policy has identifier 0 and a blank copy of the type, so both are
         // cleared.
         first<InvenRecord>(f).INS_SYSID = 0;
         first<InvenRecord>(f).INSUR = "";
       },
       ""},
      {"policy type copy stale", [](Files& f) { first<InvenRecord>(f).INSUR = "Car"; },
       "INVEN record 1 (item 1 \"Chair, oak\"): INSUR \"Car\" does not match INS 1 TYPE \"Home\""},
      {"maker copy stale", [](Files& f) { first<InvenRecord>(f).MAKER = "Other"; },
       "INVEN record 1 (item 1 \"Chair, oak\"): MAKER \"Other\" does not match COMPANY 1 COMPANY \"Acme\""},
      // Deleting a business sets the identifiers that name it to 0.
      {"a maker that is gone", [](Files& f) { first<InvenRecord>(f).MAKID = 7; },
       "INVEN record 1 (item 1 \"Chair, oak\"): business 7 (MAKID) is not in COMPANY"},
      {"carrier copy stale", [](Files& f) { first<InsRecord>(f).COMPANY = "Acme Ltd"; },
       "INS record 1 (policy 1 \"Home\"): COMPANY \"Acme Ltd\" does not match COMPANY 1 COMPANY \"Acme\""},
      {"claim's policy missing", [](Files& f) { first<ClaimsRecord>(f).INSID = 2; },
       "CLAIMS record 1 (claim 1 \"\"): policy 2 (INSID) is not in INS"},
      {"claim line's claim missing", [](Files& f) { first<ItemlistRecord>(f).CLAID = 3; },
       "ITEMLIST record 1 (claim item 1 \"Chair, o\"): claim 3 (CLAID) is not in CLAIMS"},
      {"claim line without an item", [](Files& f) { first<ItemlistRecord>(f).INVID = 0; },
       "ITEMLIST record 1 (claim item 1 \"Chair, o\"): has no item (INVID)"},
      {"dated task's item missing", [](Files& f) { first<DatesRecord>(f).INVID = 4; },
       "DATES record 1 (dated task 1 \"\"): item 4 (INVID) is not in INVEN"},
      {"note's owner missing", [](Files& f) { first<NotesRecord>(f).SYSID = 2; },
       "NOTES record 1 (note 2 \"INVEN\"): item 2 (SYSID) is not in INVEN"},
      {"note of no kind", [](Files& f) { first<NotesRecord>(f).FILE = "ROOM"; },
       "NOTES record 1 (note 1 \"ROOM\"): names no kind of owner: FILE \"ROOM\""},
      {"identifier 0", [](Files& f) { first<CompanyRecord>(f).COMID = 0; },
       "COMPANY record 1 (business 0 \"Acme\"): COMID is 0: identifiers are 1 or more\n"
       "INVEN record 1 (item 1 \"Chair, oak\"): business 1 (MAKID) is not in COMPANY\n"
       "INS record 1 (policy 1 \"Home\"): business 1 (COMID) is not in COMPANY\n"
       "NOTES record 6 (note 1 \"COMPANY\"): business 1 (SYSID) is not in COMPANY"},
      {"identifier twice",
       [](Files& f) {
         // Becomes DATES record 2. Its item exists, so the repeated DATID is all there is to
         // report.
         DatesRecord again;
         again.INVID = 1;
         again.DATID = 1;
         put(f, again);
       },
       "DATES record 2 (dated task 1 \"\"): key KDATID holds the value of record 1 as well"},
      // A record that no list shows cannot be seen, changed or deleted.
      {"a policy with a blank type",
       [](Files& f) {
         // SYSID 2 is not yet taken, so the blank type is reported and no repeated key with it.
         InsRecord blank;
         blank.SYSID = 2;
         put(f, blank);
       },
       "INS record 2 (policy 2 \"\"): no list shows it: its TYPE is blank"},
      {"a business with a blank name",
       [](Files& f) {
         CompanyRecord blank;
         blank.COMID = 2;
         // Blanks alone count as no name, and the line shows them as "".
         blank.COMPANY = "   ";
         put(f, blank);
       },
       "COMPANY record 2 (business 2 \"\"): no list shows it: its COMPANY is blank"},
      {"a location twice, whatever its case",
       [](Files& f) {
         RoomRecord again;
         // Differs from "Kitchen" in case and by a blank at its end, and the key takes the two for
         // the same value. The line quotes it without that blank.
         again.ROOM = "kitchen ";
         put(f, again);
       },
       "ROOM record 2 (location \"kitchen\"): key BY_ROOM holds the value of record 1 as well"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that no change carries over into the next.
    Files files = consistent_set();
    c.change(files);
    std::string lines = all_lines(violations(files, set_references()));
    // Adds the last newline that all_lines writes, except where nothing is expected. The case's
    // name tells which one failed.
    EXPECT_EQ(lines, c.expected.empty() ? "" : c.expected + "\n") << c.name;
  }
}

TEST(Invariants, AFileWithSeveralConfigurationRecordsIsReported) {
  Files shared;
  // consistent_set makes only the files of a set, so the shared ones are set up here, present and
  // empty.
  for (const char* label : {"FIL", "PRNCFG", "invcfg"}) shared[label] = StoredFile{&catalog_file(label), true, {}, 0, ""};
  FilRecord set;
  set.FILID = 1;
  set.NAME = "Home";
  put(shared, set);
  InvcfgRecord cfg;
  cfg.FILID = 1;
  // The same record is put twice and gets pointers 1 and 2. Its set exists and it names no
  // printer, so the one line is about the second record.
  put(shared, cfg);
  put(shared, cfg);
  EXPECT_EQ(all_lines(violations(shared, shared_references())),
            "invcfg record 2 (configuration): is a configuration record beside record 1, which the program reads "
            "(its next start removes this one)\n");
}

TEST(Invariants, TheSharedFilesNameTheCurrentSet) {
  Files shared;
  for (const char* label : {"FIL", "PRNCFG", "invcfg"}) shared[label] = StoredFile{&catalog_file(label), true, {}, 0, ""};
  FilRecord set0;  // the set numbered 0 is kept, in no list on purpose
  // Takes record 1 and adds no line although its name is blank. The unnamed set 3 is therefore FIL
  // record 2, and that one is reported.
  put(shared, set0);
  FilRecord unnamed;
  unnamed.FILID = 3;
  put(shared, unnamed);
  PrncfgRecord printer;
  // Its name is left blank, which gives a line of its own, and its number is not the 5 that the
  // configuration asks for.
  printer.PRNID = 4;
  put(shared, printer);
  InvcfgRecord cfg;
  // FIL holds only the sets 0 and 3, so set 2 cannot be found.
  cfg.FILID = 2;
  cfg.PRNID = 5;  // deleting the selected printer sets it to 0: a printer that is gone is a fault
  put(shared, cfg);
  // Two blank names and two missing references make four lines. Both references belong to the one
  // configuration record, so it is named twice.
  EXPECT_EQ(all_lines(violations(shared, shared_references())),
            "FIL record 2 (file set 3 \"\"): no list shows it: its NAME is blank\n"
            "PRNCFG record 1 (printer 4 \"\"): no list shows it: its PRINTER is blank\n"
            "invcfg record 1 (configuration): file set 2 (FILID) is not in FIL\n"
            "invcfg record 1 (configuration): printer 5 (PRNID) is not in PRNCFG\n");
}

}  // namespace
}  // namespace inv::data
