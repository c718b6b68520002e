// inv import: an export brought back is exported the same; a spreadsheet of
// items is taken row by row, a bad row refusing the whole file unless
// --skip-bad; hostile files are refused or stored as they stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "data/configuration.h"
#include "data/fil_stp.h"
#include "data/records/records.h"
#include "data/stored_records.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/formats.h"
#include "platform/runtime/values/strings.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/subcommands.h"
#include "support/harness.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

// Returns the raw bytes, so comparing two exports also compares line ends and quoting. A file that
// cannot be opened reads as empty.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary, so line ends and invalid bytes reach the disk as given. The temporary stream is closed
// when the statement ends, before a command reads the file.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Works with several inventories side by side, each in a folder below home_, the directory that
// was current when the test began. Unlike the export tests it writes no fixture by itself; a test
// that wants one changes into a folder and makes it there.
class Import : public ::testing::Test {
 protected:
  void SetUp() override { home_ = fs::current_path(); }
  // inv --dir DIR ARGS...: the status, with what it said in *said.
  int inv(const fs::path& dir, const std::vector<std::string>& args, std::string* said = nullptr) {
    std::ostringstream out, err;
    // A relative DIR is taken from home_, and so are the paths in ARGS: an export to "first" lands
    // beside the inventory's folder, not in it.
    std::vector<std::string> all = {"--dir", dir.string()};
    all.insert(all.end(), args.begin(), args.end());
    int status = run_command_line(all, subcommands(), [] { return 99; }, out, err);
    // Undoes a change of directory by the command; otherwise the next call would look for its
    // folders in the wrong place.
    fs::current_path(home_);
    // Standard output comes first, then the errors. The string is replaced on each call, so a
    // check sees the last command alone.
    if (said) *said = out.str() + err.str();
    return status;
  }
  // Reads the stored items straight from the folder, not through an export. The records are copied
  // out because the files that own them go away on return. The cast relies on the label: what is
  // stored under INVEN is an InvenRecord.
  std::vector<data::InvenRecord> items(const fs::path& dir, int set = 1) {
    std::vector<data::InvenRecord> out;
    const auto files = data::read_set(dir, set);
    for (const data::StoredRecord& r : files.at("INVEN").records)
      out.push_back(*static_cast<const data::InvenRecord*>(r.data()));
    return out;
  }
  test::TempDir dir_;
  fs::path home_;
};

// Runs the same test once for each format named in the instantiation below; the parameter is
// passed on to --format.
class RoundTrip : public Import, public ::testing::WithParamInterface<const char*> {};

// Goes from an inventory to an export, into a fresh inventory and out again, and compares the two
// exports byte by byte. Anything the import lost or altered that an export shows would make the
// files differ.
TEST_P(RoundTrip, AnExportImportedIntoAFreshFolderIsExportedTheSame) {
  const std::string format = GetParam();
  fs::create_directory("from");
  // The fixture is written into the current directory, so the test steps into the folder for it
  // and back out before the first command.
  fs::current_path("from");
  test::write_fixture_inventory();
  // A location named blank is one all the same: a row of one empty field.
  data::form_set_names(1);
  data::file::ROOM.open();
  // A cleared buffer added as it stands makes the blank location. The file is closed again before
  // a command opens the same inventory.
  data::file::ROOM.clear();
  data::file::ROOM.add();
  ASSERT_EQ(data::file::ROOM.error(), 0);
  data::file::ROOM.close();
  fs::current_path(home_);
  std::string said;
  ASSERT_EQ(inv("from", {"export", "--format", format, "first"}, &said), 0) << said;
  // The folder "to" is not made by the test; the import creates the inventory it fills.
  ASSERT_EQ(inv("to", {"import", "first"}, &said), 0) << said;
  EXPECT_NE(said.find("Imported: "), std::string::npos) << said;
  ASSERT_EQ(inv("to", {"export", "--format", format, "second"}, &said), 0) << said;
  // Every file alike, the attached files and their index under attachments/ too.
  int files = 0, attached = 0;
  for (const auto& e : fs::recursive_directory_iterator("first")) {
    if (!e.is_regular_file()) continue;
    // The first part of the relative path tells the two kinds apart: ROOM.csv counts as a file,
    // attachments/ATTACH.csv as attached.
    const fs::path relative = fs::relative(e.path(), "first");
    (*relative.begin() == "attachments" ? attached : files) += 1;
    EXPECT_EQ(read(e.path()), read("second" / relative)) << relative;
  }
  EXPECT_EQ(files, 15);
  EXPECT_EQ(attached, 3) << "two attached files and their index";
  if (format == "csv") {
    // The blank location is a row holding just a pair of quotes, which keeps it distinct from an
    // empty line.
    EXPECT_NE(read("second/ROOM.csv").find("\r\n\"\"\r\n"), std::string::npos);
  }
  EXPECT_EQ(inv("to", {"check"}, &said), 0) << said;

  // The other set of the folder into a set of its own: the set's files alike.
  ASSERT_EQ(inv("from", {"export", "--set", "2", "--format", format, "set2"}, &said), 0) << said;
  // Set 7 does not exist in this folder yet, and the numbers need not match: what left as set 2
  // may come in as 7.
  ASSERT_EQ(inv("to", {"import", "--set", "7", "set2"}, &said), 0) << said;
  ASSERT_EQ(inv("to", {"export", "--set", "7", "--format", format, "set7"}, &said), 0) << said;
  // Just the files of the set are compared. The shared ones belong to the whole folder and differ,
  // as the list of sets in FIL shows below.
  for (const char* label : {"INVEN", "ROOM", "TYPES", "INS", "DATES", "NOTES", "COMPANY", "CLAIMS", "ITEMLIST"}) {
    const std::string name = std::string(label) + "." + format;
    EXPECT_EQ(read(fs::path("set2") / name), read(fs::path("set7") / name)) << name;
  }
  EXPECT_NE(read(fs::path("set7") / ("FIL." + format)).find("Imported"), std::string::npos) << "the new set is listed";
  // An inventory that holds records takes nothing.
  EXPECT_EQ(inv("to", {"import", "--set", "7", "set2"}, &said), 1);
  EXPECT_NE(said.find("Inventory 7 is not empty"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::Values("csv", "json"));

TEST_F(Import, AttachedFilesOutsideTheFolderOrNotAsTheirIndexSaysAreRefused) {
  struct Case {
    const char* what;
    // Damages the export in "first"; it is called from home_, after the export and before the
    // import.
    std::function<void()> spoil;
    const char* said;
  };
  const Case cases[] = {
      {"a name outside attachments/",
       [] {
         std::string index = read("first/attachments/ATTACH.csv");
         // 20 is the length of "attachments/INVEN-1/", so the folder part is exchanged and the
         // file's own name kept. The first match is the row of the item's link.
         index.replace(index.find("attachments/INVEN-1/"), 20, "../../../../etc/");
         write("first/attachments/ATTACH.csv", index);
       },
       "is not a file under attachments/"},
      {"bytes changed", [] { write("first/attachments/INVEN-1/1-Küche-Beleg, \"kept\".txt", "other bytes"); },
       "does not give the SHA-256 its row names"},
      {"a file gone", [] { fs::remove("first/attachments/INVEN-1/1-Küche-Beleg, \"kept\".txt"); },
       "is missing or not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new inventory and a new export; damage left from the case before
    // could otherwise bring about the refusal. "to" goes too, so the import meets no earlier
    // records.
    fs::remove_all("from");
    fs::remove_all("first");
    fs::remove_all("to");
    fs::create_directory("from");
    fs::current_path("from");
    test::write_fixture_inventory();
    fs::current_path(home_);
    std::string said;
    ASSERT_EQ(inv("from", {"export", "first"}, &said), 0) << said;
    c.spoil();
    EXPECT_EQ(inv("to", {"import", "first"}, &said), 1);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // One bad attachment refuses the whole import, the records included, so no success line may
    // appear.
    EXPECT_EQ(said.find("Imported: "), std::string::npos) << said;
  }
}

TEST_F(Import, AFolderThatIsNoExportIsRefused) {
  fs::create_directory("some");
  // A single file with one column is enough to reach the check for the others; ROOM.csv is the one
  // named as missing.
  write("some/INVEN.csv", "TYPE\r\n");
  std::string said;
  EXPECT_EQ(inv("to", {"import", "some"}, &said), 1);
  EXPECT_NE(said.find("is not a folder inv export wrote: ROOM.csv is missing"), std::string::npos) << said;
  // Status 2 is for a command line that makes no sense, here a column map for a folder and,
  // further down, set number 0. Status 1 is for input that was looked at and refused.
  EXPECT_EQ(inv("to", {"import", "--map", "a=b", "some"}, &said), 2);
  EXPECT_EQ(inv("to", {"import", "nowhere.csv"}, &said), 1);
  EXPECT_EQ(inv("to", {"import", "--set", "0", "some"}, &said), 2);
}

// A spreadsheet as people keep one, written here by hand: a bad date on line 7.
const char* const SPREADSHEET =
    "Item,Room,Category,Purchase Date,Price,Value,Qty,Brand,Serial No.,Notes\n"  // line 1
    "Sofa,Living Room,Furniture,3/14/2019,\"$1,299.00\",$800.00,1,Sample Home,,\n"
    "Camera,Study,Electronics,2021-11-02,$949.99,$600,1,Lensmaker,LM-5531,\"Kit lens;\n"
    "box in the attic\"\n"  // line 4: the note goes on
    "Dining Chairs,Dining Room,Furniture,6/30/2018,\"$1,200\",\"$1,000\",6,Sample Home,,Set of six\n"
    "Lamp,living room,Lighting,,$40,$25,,,,\n"
    "Mirror,Hall,Decor,2/30/2020,$120,$100,1,,,\n"  // line 7: there is no 30 February
    "\"=HYPERLINK(\"\"http://x.invalid\"\",\"\"Poster\"\")\",,,,$20,,1,,,\n";

// Runs one file three ways: refused as a whole, tried without writing, and imported without its
// bad row. The inventory must stay empty through the first two.
TEST_F(Import, ARowThatCannotBeTakenStopsTheWholeFileUnlessSkipBad) {
  write("items.csv", SPREADSHEET);
  std::string said;
  EXPECT_EQ(inv("to", {"import", "items.csv"}, &said), 1);
  EXPECT_NE(said.find("Refused rows:\n  line 7: column 4 (Purchase Date): \"2/30/2020\""), std::string::npos) << said;
  EXPECT_NE(said.find("Nothing was imported: 1 row is refused (--skip-bad imports the others).\n"), std::string::npos)
      << said;
  EXPECT_TRUE(items("to").empty());

  EXPECT_EQ(inv("to", {"import", "--dry-run", "--skip-bad", "items.csv"}, &said), 0) << said;
  // Six rows less the mirror make five items; the camera and the dining chairs have notes.
  EXPECT_NE(said.find("To add: 5 items (2 with notes) of 6 rows.\n"), std::string::npos) << said;
  // Hall is absent because its row is refused, and the lamp's "living room" adds nothing, as it
  // differs from Living Room by case alone. The poster has no room and goes to Unsorted.
  EXPECT_NE(said.find("  new locations: Living Room, Study, Dining Room, Unsorted\n"), std::string::npos) << said;
  EXPECT_NE(said.find("  new types: Furniture, Electronics, Lighting, Unsorted\n"), std::string::npos) << said;
  EXPECT_NE(said.find("  new businesses: Sample Home, Lensmaker\n"), std::string::npos) << said;
  EXPECT_NE(said.find("  line 8, column 1 (Item): starts like a formula; it is kept as text and never run\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Nothing was written (--dry-run).\n"), std::string::npos) << said;
  EXPECT_TRUE(items("to").empty());

  ASSERT_EQ(inv("to", {"import", "--skip-bad", "items.csv"}, &said), 0) << said;
  EXPECT_NE(said.find("Imported: 5 items into inventory 1.\n"), std::string::npos) << said;
  std::vector<data::InvenRecord> got = items("to");
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(rt::clip(got[0].DESCRIP()), "Sofa");
  // Amounts are held in hundredths, so $1,299.00 becomes 129900.
  EXPECT_EQ(got[0].COST.scaled, 129900);
  EXPECT_EQ(got[0].VALUE.scaled, 80000);
  EXPECT_EQ(got[0].INSVALUE.scaled, 80000) << "the value is insured, as the item form has it";
  EXPECT_EQ(got[1].SERIAL.clip(), "LM-5531");
  EXPECT_EQ(got[2].QTY, 6);
  EXPECT_EQ(got[3].ROOM.clip(), "Living Room") << "a name the file spells otherwise is the same location";
  // The lamp's quantity is empty and is taken as 1.
  EXPECT_EQ(got[3].QTY, 1);
  EXPECT_EQ(rt::clip(got[4].DESCRIP()), "=HYPERLINK(\"http://x.invalid\",\"Poster\")") << "kept as it stands";
  EXPECT_EQ(got[4].ROOM.clip(), "Unsorted");
  // Both rows name Sample Home, so they must share one business; the check that follows rules out
  // that both were simply left at 0.
  EXPECT_EQ(got[0].MAKID, got[2].MAKID);
  EXPECT_NE(got[0].MAKID, 0);
  for (const data::InvenRecord& r : got) EXPECT_NE(rt::clip(r.DESCRIP()), "Mirror");
  EXPECT_EQ(inv("to", {"check"}, &said), 0) << said;
  const auto set = data::read_set("to", 1);
  ASSERT_EQ(set.at("NOTES").records.size(), 2u);
  const auto& note = *static_cast<const data::NotesRecord*>(set.at("NOTES").records[0].data());
  // "Kit lens;" has 9 characters and 54 blanks fill it to 63, so the line feed in the cell becomes
  // the start of the memo's second line.
  EXPECT_EQ(note.NOTES.text, "Kit lens;" + std::string(54, ' ') + "box in the attic");
  // The note is tied to its item by id, and the camera is the second item.
  EXPECT_EQ(note.SYSID, got[1].INVID);
}

// Names of any script are made once however the file spells their case, and
// dates are read in the order the regional settings give; what was imported
// goes out and comes back the same.
TEST_F(Import, NamesOfAnyScriptAndDatesInTheRegionalOrderComeBackAsTheyWere) {
  // Here the folder is made beforehand, since the date order has to be in its configuration before
  // the import runs.
  fs::create_directory("to");
  fs::current_path("to");
  data::file::invcfg.open_or_create();
  ASSERT_EQ(data::file::invcfg.error(), 0);
  rt::Formats day_first;
  day_first.date_order = rt::DateOrder::DayMonthYear;
  ASSERT_EQ(data::update_configuration([&] { data::store_formats(day_first); }), 0);
  // Closed before the command line opens the same folder.
  data::file::invcfg.close();
  fs::current_path(home_);
  write("items.csv",
        "Item,Location,Purchase Date\n"
        "Kettle,\u0141\u00f3d\u017a,31/12/2025\n"
        "Fan,\u6771\u4eac,01/02/2026\n"
        "Cup,\u0141\u00d3D\u0179,\n");
  std::string said;
  ASSERT_EQ(inv("to", {"import", "items.csv"}, &said), 0) << said;
  // The third row spells the first location in capitals, letters beyond ASCII included, so three
  // rows make two locations.
  EXPECT_NE(said.find("  new locations: \u0141\u00f3d\u017a, \u6771\u4eac\n"), std::string::npos) << said;
  const std::vector<data::InvenRecord> got = items("to");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].ROOM.clip(), "\u0141\u00f3d\u017a");
  EXPECT_EQ(got[0].DATE, rt::day_number(2025, 12, 31));
  EXPECT_EQ(got[1].ROOM.clip(), "\u6771\u4eac");
  // 31/12/2025 can be read one way only, but 01/02/2026 would be 2 January with the month first;
  // this row proves that the setting is used.
  EXPECT_EQ(got[1].DATE, rt::day_number(2026, 2, 1)) << "day first, as the settings say";
  EXPECT_EQ(got[2].ROOM.clip(), "\u0141\u00f3d\u017a") << "the same location in capitals";

  ASSERT_EQ(inv("to", {"export", "first"}, &said), 0) << said;
  ASSERT_EQ(inv("again", {"import", "first"}, &said), 0) << said;
  ASSERT_EQ(inv("again", {"export", "second"}, &said), 0) << said;
  for (const char* name : {"INVEN.csv", "ROOM.csv", "TYPES.csv"})
    EXPECT_EQ(read(fs::path("first") / name), read(fs::path("second") / name)) << name;
  EXPECT_NE(read("second/ROOM.csv").find("\u6771\u4eac"), std::string::npos);
}

TEST_F(Import, ColumnsMappedByTheUserAndThePeersExports) {
  write("items.csv", "Thing,Where,Code\nKettle,Kitchen,K-1\n");
  std::string said;
  // None of these headings is a field name, so each is paired with one by hand: the heading on the
  // left, the field on the right.
  EXPECT_EQ(inv("to", {"import", "--map", "Thing=description", "--map", "Where=location", "--map", "Code=serial",
                       "items.csv"},
                &said),
            0)
      << said;
  ASSERT_EQ(items("to").size(), 1u);
  EXPECT_EQ(items("to")[0].SERIAL.clip(), "K-1");
  EXPECT_EQ(items("to")[0].ROOM.clip(), "Kitchen");
  // The samples lie in the source tree, so their path starts from a directory the build supplies
  // and does not depend on home_.
  const std::string samples = std::string(INV_SOURCE_DIR) + "/tests/import/samples/";
  // Each sample goes into a folder of its own, so the counts below hold its items and no others.
  ASSERT_EQ(inv("homebox", {"import", samples + "homebox_export.csv"}, &said), 0) << said;
  EXPECT_NE(said.find("an export of Homebox"), std::string::npos) << said;
  EXPECT_EQ(items("homebox").size(), 3u);
  EXPECT_EQ(items("homebox")[0].SERIAL.clip(), "AA-000111");
  ASSERT_EQ(inv("snipe", {"import", samples + "snipe_it_assets.csv"}, &said), 0) << said;
  EXPECT_NE(said.find("an export of Snipe-IT"), std::string::npos) << said;
  EXPECT_EQ(items("snipe").size(), 2u);
  EXPECT_EQ(items("snipe")[1].COST.scaled, 245000);
}

TEST_F(Import, HostileFilesAreRefusedOrStoredAsTheyStandNeverACrash) {
  // One heading and a million more, far beyond the limit of 1,000 that the message states.
  std::string million_columns = "Item";
  for (int i = 0; i < 1'000'000; ++i) million_columns += ",c";
  struct Case {
    std::string name, text, said;
    int status;
  };
  // In "utf8" the byte C3 calls for a continuation byte and 28 is none. "nul" gives its length,
  // 11, because a string made from a plain literal would end at the zero byte. "formula" alone is
  // accepted, with a remark.
  const Case cases[] = {
      {"utf8", "Item\nGood\n\xC3\x28 bad\n", "line 3: invalid UTF-8 in column 1 (Item)", 1},
      {"huge", "Item\n" + std::string(2'000'000, 'x') + "\n", "line 2: column 1 (Item) is longer than 65,536 bytes", 1},
      {"columns", million_columns + "\nLamp\n", "more than 1,000 columns", 1},
      {"quote", "Item\n\"never closed\nLamp\n", "never closes", 1},
      {"nul", std::string("Item\nLa\0mp\n", 11), "a NUL byte", 1},
      {"utf16", "\xFF\xFEI\0t\0e\0m\0", "UTF-16", 1},
      {"noheader", "", "empty", 1},
      {"description", "Colour\nred\n", "description", 1},
      {"formula", "Item,Notes\n\"=cmd|' /C calc'!A0\",@SUM(1+1)\n", "starts like a formula", 0},
  };
  for (const Case& c : cases) {
    // The case's name serves for both the CSV file and the inventory's folder, so no case sees
    // what another left.
    write(c.name + ".csv", c.text);
    std::string said;
    EXPECT_EQ(inv(c.name, {"import", c.name + ".csv"}, &said), c.status) << c.name << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
    if (c.status != 0) {
      // A refused file may leave no database at all or one without items; the existence test comes
      // first so that items is not asked to read a set that was never made.
      EXPECT_TRUE(!fs::exists(fs::path(c.name) / "DATA/SET00001.db") || items(c.name).empty()) << c.name;
    }
  }
  ASSERT_EQ(items("formula").size(), 1u);
  // The formula is stored character for character, with no prefix added and nothing evaluated.
  EXPECT_EQ(rt::clip(items("formula")[0].DESCRIP()), "=cmd|' /C calc'!A0");
}

}  // namespace
}  // namespace inv::shell
