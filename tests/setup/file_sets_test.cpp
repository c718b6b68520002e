// "Select File": the list of inventory file sets, adding, renaming,
// selecting and deleting sets with their files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "data/databases.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"
#include "setup/file_sets.h"
#include "setup/setup_fixture.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// List row n stands on screen row 6 + n: the mark at column 25, the name
// from 26, the number from 52.
int list_row(int n) { return 6 + n; }
// Clipping drops the padding, so an empty list row gives "" here, while number_on() does not clip
// and gives four blanks for the same row.
std::string name_on(int n) { return rt::clip(Headless::text(list_row(n), 26, 25)); }
std::string number_on(int n) { return Headless::text(list_row(n), 52, 4); }
bool marked(int n) { return rt::screen().at(list_row(n), 25).ch == U'√'; }
bool set_database_exists(int number) { return fs::exists(data::set_database_file(".", number)); }

// Keys and checks queued through s() are played while the list procedure runs, so a test queues
// its whole script first and calls run_list() last. What is stored is compared after that call;
// what is on the screen has to be compared inside a check().
class FileSets : public SetupScreens {
 protected:
  // Home (1, current), Office (7) and Shed (12), in that order by name.
  FileSets() {
    // The gaps in the numbers matter: with 1, 7 and 12 stored, "one more than the highest" is 13,
    // which differs from the number of sets plus one (4) and from the first free number (2).
    add_set(7, "Office");
    add_set(12, "Shed");
  }
  bool run_list() { return run([] { setup::FILTU(); }); }
  // Del on list row n, then the answers to "Press ENTER to DELETE" and the two questions.
  void delete_row(int n, std::initializer_list<int> answers) {
    // The bar starts on row 1, so row n takes n - 1 Downs: row 3, Shed, takes two.
    for (int i = 1; i < n; ++i) s().key(keys::DOWN);
    // This only queues keys. The caller still adds whatever closes the last box and the list, then
    // calls run_list().
    s().key(keys::DEL).keys(answers);
  }
};

TEST_F(FileSets, TheListMarksTheCurrentSetAndShowsEachNumberInFourDigits) {
  s().check([] {
    EXPECT_EQ(Headless::text(4, 33, 15), "Inventory Files") << Headless::dump();
    EXPECT_EQ(Headless::text(18, 30, 21), "Press F2 to Edit Name");
    EXPECT_EQ(name_on(1), "Home");
    EXPECT_EQ(number_on(1), "0001");
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(name_on(2), "Office");
    EXPECT_EQ(number_on(2), "0007");
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(number_on(3), "0012");
    // Three sets fill rows 1 to 3, so the fourth must be blank.
    EXPECT_EQ(name_on(4), "");
    const std::string buttons = Headless::row_text(1);
    for (const char* b : {"Add", "Edit", "Del", "Select", "Done", "Help"})
      EXPECT_NE(buttons.find(b), std::string::npos) << b << " in " << buttons;
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_list());
}

TEST_F(FileSets, AnAddedSetIsNumberedAfterTheHighestAndItsFilesWaitForItsFirstUse) {
  s().key(keys::INS).check([] {
    // The one-line form below the last set; its number comes when it is stored.
    EXPECT_EQ(rt::screen().at(list_row(4), 25).ch, rt::cp437_cell(16)) << Headless::dump();
    // Read unclipped, an empty number column is four blanks, not an empty string.
    EXPECT_EQ(Headless::text(list_row(4), 52, 4), "    ");
  });
  // The list is sorted by name, so the new set leaves the form's row 4 and stands on row 1, before
  // Home. Its number is 12 + 1.
  s().text("Cabin").key(keys::ENTER).check([] {
    EXPECT_EQ(name_on(1), "Cabin");
    EXPECT_EQ(number_on(1), "0013");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_sets(), (Names{"0013 Cabin", "0001 Home", "0007 Office", "0012 Shed"}));
  // Adding stores the set's record only; no database file exists for 13 until the set is used.
  EXPECT_FALSE(set_database_exists(13));
  // Adding a set does not select it: Home stays current.
  EXPECT_EQ(stored_configuration().FILID, 1);
}

TEST_F(FileSets, TwoSetsMayHaveOneName) {
  s().key(keys::INS).text("Home").key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_list());
  // The name is not a unique key. The new set is told from the old one by its number alone, and
  // the two stand together in name order.
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0013 Home", "0007 Office", "0012 Shed"}));
}

TEST_F(FileSets, F2RenamesTheSetUnderTheBarAndItsNumberStays) {
  s().key(keys::DOWN).key(keys::f(2));
  // The name column is 25 characters wide, so 25 Dels empty the field whatever the old name was;
  // surplus ones do no harm.
  for (int i = 0; i < 25; ++i) s().key(keys::DEL);
  s().text("Studio").key(keys::ENTER).check([] {
    // Studio sorts after Shed, so the renamed set moves from row 2 to row 3 and takes its number
    // 0007 with it.
    EXPECT_EQ(name_on(3), "Studio") << Headless::dump();
    EXPECT_EQ(number_on(3), "0007");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0012 Shed", "0007 Studio"}));
  EXPECT_EQ(stored_configuration().FILID, 1);
}

// A set without a name could never be selected or deleted again: adding one
// and renaming one to blanks are refused, with a message, until it has a name.
TEST_F(FileSets, ABlankNameIsRefusedInAddAndRename) {
  // Three blanks count as no name at all, the same as an empty field.
  s().key(keys::INS).text("   ").key(keys::ENTER);
  s().check([] { EXPECT_TRUE(Headless::screen_has("An inventory needs a name.")) << Headless::dump(); });
  // The first Enter only closes the message box; CTRL_ENTER then tries to store the form by the
  // other key, which must be refused too.
  s().key(keys::ENTER).key(keys::CTRL_ENTER);
  s().check([] { EXPECT_TRUE(Headless::screen_has("An inventory needs a name.")) << Headless::dump(); });
  // After the message is closed, CTRL_ESC abandons the add. The final comparison shows that no
  // nameless set was left behind.
  s().key(keys::ENTER).key(keys::CTRL_ESC);
  s().key(keys::DOWN).key(keys::f(2));
  for (int i = 0; i < 25; ++i) s().key(keys::DEL);
  s().key(keys::ENTER);
  s().check([] { EXPECT_TRUE(Headless::screen_has("An inventory needs a name.")) << Headless::dump(); });
  // The refusal leaves the rename open, so after the box is closed the new name can be typed
  // straight into the emptied field.
  s().key(keys::ENTER).text("Studio").key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0012 Shed", "0007 Studio"}));
}

TEST_F(FileSets, SelectMakesTheSetCurrentAndItsFilesTheOnesEveryProcedureOpens) {
  // No Esc follows: Enter on a set selects it and closes the list as well.
  s().key(keys::DOWN).key(keys::ENTER);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_configuration().FILID, 7);
  // The selection has to reach both the stored configuration and the program's copy in memory; a
  // difference between them would last until the configuration is read again.
  EXPECT_EQ(data::INC.FILID, 7);
  EXPECT_EQ(data::FIL.NAME.clip(), "Office") << "for the File: line";
  // The file names are built from the set number, padded to five digits after a three-letter
  // prefix: 7 gives LOC00007 and ITM00007.
  EXPECT_EQ(data::XME.NAME_ROO.clip(), "DATA\\LOC00007");
  EXPECT_EQ(data::XME.NAME_ITE.clip(), "DATA\\ITM00007");
}

// data_version changes when another connection has committed to the database.
int shared_data_version(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  // If the prepare fails, st stays null, the step does not return a row and the function gives -1.
  sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &st, nullptr);
  int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  // The statement must be finalized before the caller closes db: sqlite3_close() refuses to close
  // a connection that still has statements open.
  sqlite3_finalize(st);
  return v;
}

TEST_F(FileSets, SelectOnTheMarkedSetWritesNothing) {
  sqlite3* db = nullptr;
  // Read-only mode does not create a missing file, so the shared database must already be there
  // from the fixture. The value of data_version can be compared only between reads on one
  // connection, which is why db stays open across the run.
  ASSERT_EQ(sqlite3_open_v2("DATA/SHARED.db", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const int before = shared_data_version(db);
  // The bar starts on row 1, Home, which is already the current set, so Enter selects what is
  // selected.
  s().key(keys::ENTER);
  EXPECT_TRUE(run_list());
  // An equal value means no other connection committed anything in between, not even a rewrite of
  // the same configuration.
  EXPECT_EQ(shared_data_version(db), before);
  sqlite3_close(db);
  EXPECT_EQ(data::FIL.NAME.clip(), "Home");
}

struct LeaveCase {
  const char* name;
  // The whole script, including the key that leaves the list.
  std::vector<int> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LeaveCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingTheList : public FileSets, public ::testing::WithParamInterface<LeaveCase> {};

// Only a Select switches: whatever record the list read last stays where it is.
TEST_P(LeavingTheList, WithoutSelectKeepsTheCurrentSet) {
  // After these keys the record buffer may hold Office or Shed, so the checks below fail unless
  // leaving the list reads the current set back.
  for (int k : GetParam().keys) s().key(k);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_configuration().FILID, 1);
  EXPECT_EQ(data::INC.FILID, 1);
  EXPECT_EQ(data::FIL.FILID, 1);
  EXPECT_EQ(data::FIL.NAME.clip(), "Home") << "the current set for the File: line";
  EXPECT_EQ(data::XME.NAME_INV.clip(), "DATA\\INV00001");
}

// Each script ends with Esc or CTRL_ESC, and its Enters only answer delete questions or store a
// name; none of them selects. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, LeavingTheList,
    ::testing::Values(LeaveCase{"EscAfterScrolling", {keys::DOWN, keys::DOWN, keys::ESC}},
                      LeaveCase{"F7AfterScrolling", {keys::DOWN, keys::CTRL_ESC}},
                      LeaveCase{"EscAfterDeletingASet", {keys::CTRL_PGDN, keys::DEL, keys::ENTER, keys::ENTER,
                                                         keys::ENTER, keys::ESC}},
                      LeaveCase{"EscAfterRenamingASet", {keys::DOWN, keys::CTRL_ENTER, 'X', keys::ENTER, keys::ESC}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSets, TheCurrentSetCannotBeDeleted) {
  // One answer is enough: the refusal comes right after "Press ENTER to DELETE", before either of
  // the two questions.
  delete_row(1, {keys::ENTER});
  s().check([] { EXPECT_TRUE(Headless::screen_has("Currently selected file cannot be deleted")) << Headless::dump(); });
  s().key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0007 Office", "0012 Shed"}));
}

struct DeleteCase {
  const char* name;
  std::vector<int> answers;  // to "Press ENTER to DELETE" and the two questions
  bool deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeletingASet : public FileSets, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeletingASet, AsksTwiceAndTakesTheFilesWithIt) {
  // A location in each set gives both of them data: set 7 has a file to lose, and set 1 has
  // contents that must survive.
  add_location(1, "Kitchen");
  add_location(7, "Reception");
  // Without this, the later check that the file is gone could pass because there never was one.
  ASSERT_TRUE(set_database_exists(7));
  const DeleteCase& c = GetParam();
  s().key(keys::DOWN).key(keys::DEL).key(c.answers[0]);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Delete all Office files")) << Headless::dump(); });
  for (std::size_t i = 1; i < c.answers.size(); ++i) {
    // At i == 2 the first question has been answered with Enter, so the second box must be up. A
    // case with two answers never gets here.
    if (i == 2) s().check([] { EXPECT_TRUE(Headless::screen_has("DELETED FILES")) << Headless::dump(); });
    s().key(c.answers[i]);
  }
  s().key(keys::ESC);
  EXPECT_TRUE(run_list());
  if (c.deleted) {
    EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0012 Shed"}));
    EXPECT_FALSE(set_database_exists(7));
    // SQLite in WAL mode keeps these two files beside the database. They belong to it, so they
    // have to go when it goes.
    EXPECT_FALSE(fs::exists("DATA/SET00007.db-wal"));
    EXPECT_FALSE(fs::exists("DATA/SET00007.db-shm"));
  } else {
    EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0007 Office", "0012 Shed"}));
    // Reading the location back shows that the database still has its contents, not merely that a
    // file of that name exists.
    EXPECT_EQ(locations(7), Names{"Reception"});
  }
  // The current set's files are untouched and it stays current.
  EXPECT_EQ(locations(1), Names{"Kitchen"});
  EXPECT_EQ(stored_configuration().FILID, 1);
  EXPECT_EQ(data::XME.NAME_ROO.clip(), "DATA\\LOC00001");
}

// The first answer is Enter in all three cases, since it only opens the questions. Esc refuses the
// first one, CTRL_ESC the second, and the set is deleted only when both are answered with Enter.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeletingASet,
    ::testing::Values(DeleteCase{"NoToTheFirstQuestion", {keys::ENTER, keys::ESC}, false},
                      DeleteCase{"NoToTheSecondQuestion", {keys::ENTER, keys::ENTER, keys::CTRL_ESC}, false},
                      DeleteCase{"YesToBoth", {keys::ENTER, keys::ENTER, keys::ENTER}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSets, ASetThatWasNeverUsedIsDeletedWithoutAStopBox) {
  // Shed was added as a record and nothing was stored in it, so there is no file to remove.
  ASSERT_FALSE(set_database_exists(12));
  delete_row(3, {keys::ENTER, keys::ENTER, keys::ENTER});
  s().check([] {
    // A missing file counts as already removed, not as an error.
    EXPECT_FALSE(Headless::screen_has("Program Stop")) << Headless::dump();
    EXPECT_EQ(name_on(3), "");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0007 Office"}));
}

TEST_F(FileSets, ASetWhoseFilesCannotBeRemovedKeepsItsRecordAfterTheStopBoxes) {
  {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the list runs. Set 7 now has a file that cannot be opened as a database.
    std::ofstream("DATA/SET00007.db") << "not a database of this program, and longer than a header would be";
  }
  delete_row(2, {keys::ENTER, keys::ENTER, keys::ENTER});
  s().check([] {
    EXPECT_TRUE(Headless::screen_has("Program Stop")) << Headless::dump();
    EXPECT_TRUE(Headless::screen_has("46 Key File Must Be Rebuilt"));
  });
  // One box for each of the set's ten files; Enter goes on with the next.
  for (int i = 0; i < 10; ++i) s().key(keys::ENTER);
  s().check(
      [] { EXPECT_TRUE(Headless::screen_has("Not every file of this set could be removed")) << Headless::dump(); });
  s().key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_TRUE(s().done());
  // The record is kept as long as files remain; without it the set could no longer be chosen from
  // the list, and its files would have no owner.
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "0007 Office", "0012 Shed"}));
  EXPECT_TRUE(set_database_exists(7));
  EXPECT_EQ(data::XME.NAME_INV.clip(), "DATA\\INV00001");
}

TEST_F(FileSets, NoSetIsAddedPastTheLastFourDigitNumber) {
  // The next number would be 9999 + 1 = 10000, five digits. Free numbers such as 2 or 8 are not
  // used instead.
  add_set(9999, "Last");
  // The refusal comes at once on Ins, before a name can be typed.
  s().key(keys::INS).check([] {
    EXPECT_TRUE(Headless::screen_has("No more file sets can be added: set numbers end at 9999.")) << Headless::dump();
  });
  s().key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_list());
  EXPECT_TRUE(s().done());
  EXPECT_EQ(stored_sets(), (Names{"0001 Home", "9999 Last", "0007 Office", "0012 Shed"}));
}

TEST_F(FileSets, SetNumberZeroInTheConfigurationIsSetOne) {
  {
    data::file::invcfg.open();
    // The record is read first so that put() writes it back with FILID as the only change.
    data::file::invcfg.get(1);
    data::INC.FILID = 0;
    data::file::invcfg.put();
    // Closed again so that the list opens the configuration itself and reads the stored zero.
    data::file::invcfg.close();
  }
  s().check([] { EXPECT_TRUE(marked(1)) << Headless::dump(); }).key(keys::ESC);
  EXPECT_TRUE(run_list());
  // The list was left with Esc and nothing was selected, yet the zero has been replaced by 1 in
  // the stored record.
  EXPECT_EQ(stored_configuration().FILID, 1);
  EXPECT_EQ(data::FIL.NAME.clip(), "Home");
}

}  // namespace
}  // namespace inv::test
