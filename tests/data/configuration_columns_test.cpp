// A configuration file written before the regional settings were part of it:
// its record is read as it was, the settings at their defaults, and the
// table gets their columns; read only, it is read the same way unchanged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "platform/runtime/records/reading_only.h"
#include "support/harness.h"

namespace inv::data {
namespace {

// The table as the program made it before the settings were added.
void write_old_configuration() {
  // The paths are relative to the working directory, so a test makes its TempDir before it calls
  // this.
  std::filesystem::create_directories("DATA");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/SHARED.db", &db), SQLITE_OK);
  // Besides RECNO the table has five columns and none for the regional settings. The values in its
  // one row are the ones expect_old_record looks for.
  const char* sql =
      "PRAGMA application_id = 1768846897;"
      "CREATE TABLE \"invcfg\" (RECNO INTEGER PRIMARY KEY AUTOINCREMENT, \"RP\" INTEGER NOT NULL DEFAULT 0, "
      "\"NAME\" TEXT NOT NULL DEFAULT '', \"PRNID\" INTEGER NOT NULL DEFAULT 0, "
      "\"COLRNAME\" TEXT NOT NULL DEFAULT '', \"FILID\" INTEGER NOT NULL DEFAULT 0);"
      "INSERT INTO \"invcfg\" VALUES (1, 1, 'The Smiths', 3, 'USER2', 7);";
  // A failed ASSERT returns from this helper only and needs it to return void; the calling test
  // still goes on to its next line.
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Reads the column names over a connection of its own, opened read only so that looking cannot
// alter the table being checked. RECNO is counted with the rest.
std::vector<std::string> columns() {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  EXPECT_EQ(sqlite3_open_v2("DATA/SHARED.db", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('invcfg')", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Looks at INC, so get_configuration has to run first. The first four values come from the
// inserted row; the row has no regional settings, so those must be at their defaults.
void expect_old_record() {
  EXPECT_EQ(INC.NAME.clip(), "The Smiths");
  EXPECT_EQ(INC.PRNID, 3);
  EXPECT_EQ(INC.COLRNAME.clip(), "USER2");
  EXPECT_EQ(INC.FILID, 7);
  EXPECT_EQ(INC.REGIONAL, 0);
  EXPECT_EQ(configured_formats(), rt::Formats{});
}

TEST(ConfigurationColumns, AnOlderFileGetsTheSettingsAtTheirDefaults) {
  test::TempDir dir;
  write_old_configuration();
  file::invcfg.open();
  ASSERT_EQ(file::invcfg.error(), 0) << file::invcfg.error_text();
  get_configuration();
  ASSERT_EQ(file::invcfg.error(), 0) << file::invcfg.error_text();
  expect_old_record();
  // The old table had 6 columns. The count is right only once the columns it lacked have been
  // added to it.
  EXPECT_EQ(columns().size(), 2 + InvcfgRecord::layout.fields.size());
  // Stored and read again, the settings stay.
  rt::Formats f;
  f.currency = "kr";
  f.currency_after = true;
  f.decimal = ',';
  f.group = ' ';
  // The put that follows is what stores the record with these settings.
  store_formats(f);
  file::invcfg.put();
  ASSERT_EQ(file::invcfg.error(), 0) << file::invcfg.error_text();
  // Blanks the record in memory, so that what is compared below can only have come from the table.
  INC = InvcfgRecord{};
  get_configuration();
  EXPECT_EQ(configured_formats(), f);
  EXPECT_EQ(INC.NAME.clip(), "The Smiths");
  file::invcfg.close();
}

TEST(ConfigurationColumns, ReadOnlyAnOlderFileIsReadWithoutAChange) {
  test::TempDir dir;
  write_old_configuration();
  {
    // Held over the open, the read and the close; it ends with the block, before the columns are
    // counted.
    rt::ReadingOnly reading;
    file::invcfg.open();
    ASSERT_EQ(file::invcfg.error(), 0) << file::invcfg.error_text();
    get_configuration();
    ASSERT_EQ(file::invcfg.error(), 0) << file::invcfg.error_text();
    expect_old_record();
    file::invcfg.close();
  }
  // The six are RECNO, RP, NAME, PRNID, COLRNAME and FILID, just as write_old_configuration made
  // them.
  EXPECT_EQ(columns().size(), 6u) << "a file only read is not changed";
}

TEST(ConfigurationColumns, ATableLackingAFieldBeforeOthersIsNotTheFiles) {
  test::TempDir dir;
  std::filesystem::create_directories("DATA");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/SHARED.db", &db), SQLITE_OK);
  // PRNID is left out between NAME and COLRNAME. Here the gap is in the middle, unlike the older
  // file, whose columns are all there up to FILID, so the open must fail and not add a column.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA application_id = 1768846897;"
                         "CREATE TABLE \"invcfg\" (RECNO INTEGER PRIMARY KEY, \"RP\" INTEGER, \"NAME\" TEXT, "
                         "\"COLRNAME\" TEXT, \"FILID\" INTEGER);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  file::invcfg.open();
  EXPECT_NE(file::invcfg.error(), 0);
  file::invcfg.close();
  // RECNO, RP, NAME, COLRNAME and FILID: the refused open left the table as it was.
  EXPECT_EQ(columns().size(), 5u);
}

}  // namespace
}  // namespace inv::data
