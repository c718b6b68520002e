// The record files of the data model on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/current_set.h"
#include "data/records/records.h"
#include "platform/kit/file_manager.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::data {
namespace {

// The record buffers (INC, INV, ROO and the like) are globals that outlive a test, while dir_
// belongs to one test. TearDown runs before the fixture's members are destroyed, so the files are
// closed while their folder still exists.
class SetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    INC = InvcfgRecord{};
    make_current(1);
  }
  void TearDown() override {
    // A test may close its files itself or stop early at a failed ASSERT, so only those still open
    // are closed here.
    for (rt::RecordFile* f : {&file::INVEN, &file::invcfg, &file::ROOM, &file::FIL, &file::NOTES})
      if (f->is_open()) f->close();
  }
  test::TempDir dir_;
};

TEST_F(SetFiles, ItemsCanBeReadWithSqliteByTheirFieldNames) {
  file::INVEN.open_or_create();
  ASSERT_EQ(file::INVEN.error(), 0) << file::INVEN.error_text();
  file::INVEN.clear();
  INV.INVID = 1;
  INV.set_DESCRIP("Chair, oak");
  INV.ROOM = "Kitchen";
  INV.QTY = 2;
  INV.COST = 1234.56;
  file::INVEN.add();
  ASSERT_EQ(file::INVEN.error(), 0) << file::INVEN.error_text();
  // Closed first, so that what SQLite reads below comes from the database on disk and not from an
  // open record file.
  file::INVEN.close();

  ASSERT_TRUE(std::filesystem::exists("DATA/SET00001.db"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2("DATA/SET00001.db", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM INVEN", -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  std::set<std::string> columns;
  // Column names are known once the statement is prepared, so no row has to be stepped to.
  for (int i = 0; i < sqlite3_column_count(st); ++i) columns.insert(sqlite3_column_name(st, i));
  for (const auto& f : InvenRecord::layout.fields) EXPECT_TRUE(columns.count(f.name)) << f.name;
  sqlite3_finalize(st);

  // The description is split over two columns: "Chair, oak" has ten characters, the first eight
  // ("Chair, o") go to DESCRIP_A and the remaining "ak" to DESCRIP_B.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DESCRIP_A, DESCRIP_B, ROOM, QTY, COST FROM INVEN WHERE INVID = 1",
                               -1, &st, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Chair, o");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "ak");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "Kitchen");
  EXPECT_EQ(sqlite3_column_int(st, 3), 2);
  EXPECT_DOUBLE_EQ(sqlite3_column_double(st, 4), 1234.56);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(SetFiles, EachSetHasItsOwnFiles) {
  file::ROOM.open_or_create();
  file::ROOM.clear();
  ROO.ROOM = "Den";
  file::ROOM.add();
  file::ROOM.close();

  // ROOM is closed before the switch, and opening it again picks up the database of set 7. No
  // records there means that "Den" stayed in set 1.
  make_current(7);
  file::ROOM.open_or_create();
  ASSERT_EQ(file::ROOM.error(), 0) << file::ROOM.error_text();
  EXPECT_EQ(file::ROOM.records(), 0);
  file::ROOM.close();
  EXPECT_TRUE(std::filesystem::exists("DATA/SET00007.db"));

  make_current(1);
  // Plain open() this time: the file must already be there from the first part of the test.
  file::ROOM.open();
  EXPECT_EQ(file::ROOM.records(), 1);
}

TEST_F(SetFiles, ConfigurationIsRecordNumberOne) {
  file::invcfg.open_or_create();
  ASSERT_EQ(file::invcfg.error(), 0) << file::invcfg.error_text();
  // Asking for record 1 of an empty file gives NOT_FOUND, which tells a new configuration from a
  // stored one.
  file::invcfg.get(1);
  EXPECT_EQ(file::invcfg.error(), rt::error_code::NOT_FOUND);
  file::invcfg.clear();
  INC.FILID = 1;
  INC.COLRNAME = "STANDARD";
  file::invcfg.add();
  ASSERT_EQ(file::invcfg.error(), 0);
  // The buffer is blanked so that the values compared below can only come from the file.
  INC = InvcfgRecord{};
  file::invcfg.get(1);
  ASSERT_EQ(file::invcfg.error(), 0);
  EXPECT_EQ(INC.COLRNAME.clip(), "STANDARD");
  EXPECT_EQ(INC.FILID, 1);
}

TEST_F(SetFiles, LocationNamesAreUniqueWhateverTheirCase) {
  file::ROOM.open_or_create();
  file::ROOM.clear();
  ROO.ROOM = "Kitchen";
  file::ROOM.add();
  ASSERT_EQ(file::ROOM.error(), 0);
  ROO.ROOM = "KITCHEN";
  file::ROOM.add();
  EXPECT_EQ(file::ROOM.error(), rt::error_code::DUPLICATE_KEY);
}

TEST_F(SetFiles, SetZeroStaysInTheSetNumberKey) {
  file::FIL.open_or_create();
  file::FIL.clear();
  FIL.FILID = 0;
  FIL.NAME = "Zero";
  file::FIL.add();
  ASSERT_EQ(file::FIL.error(), 0);
  file::FIL.clear();
  // The lookup goes through the key with a zero in it, so it finds the record only if zero is
  // indexed like other numbers and not left out as an empty value.
  FIL.FILID = 0;
  file::FIL.get(FIL.KFILID);
  EXPECT_EQ(file::FIL.error(), 0);
  EXPECT_EQ(FIL.NAME.clip(), "Zero");
}

TEST_F(SetFiles, ANoteBeingTypedSurvivesClosingAroundAChildProgram) {
  // The handle from CFM_INIT goes to CFM_CHECK, which opens the file, and back to CFM_EXIT, which
  // closes it.
  int h = kit::CFM_INIT("NTESTP");
  kit::CFM_CHECK(file::NOTES, "NOTES", h, "NTESTP");
  ASSERT_TRUE(file::NOTES.is_open());
  file::NOTES.clear();
  NTE.FILE = "INVEN";
  NTE.SYSID = 4;
  NTE.NOTES = "Bought at the fair";
  file::NOTES.add();
  ASSERT_EQ(file::NOTES.error(), 0) << file::NOTES.error_text();
  // Reading the record back makes it the current one, which put() rewrites further down.
  file::NOTES.get(NTE.KNOTES);
  ASSERT_EQ(file::NOTES.error(), 0);
  NTE.NOTES = "Bought at the fair, with its receipt";  // not written yet
  kit::CFM_SAVE();
  EXPECT_FALSE(file::NOTES.is_open());
  kit::CFM_REOPEN();
  ASSERT_TRUE(file::NOTES.is_open());
  // The file still holds the shorter text at this point, so the longer one shows that reopening
  // kept the buffer and did not read the record again.
  EXPECT_EQ(NTE.NOTES.text, "Bought at the fair, with its receipt");
  EXPECT_EQ(NTE.FILE.clip(), "INVEN");
  file::NOTES.put();  // the record last read is still the one to rewrite
  EXPECT_EQ(file::NOTES.error(), 0) << file::NOTES.error_text();
  // One record, not two: put() replaced the note that was read before the files were closed.
  EXPECT_EQ(file::NOTES.records(), 1);
  kit::CFM_EXIT("NTESTP", h);
  EXPECT_FALSE(file::NOTES.is_open());
}

}  // namespace
}  // namespace inv::data
