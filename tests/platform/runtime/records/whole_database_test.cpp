// Whole databases: a copy holds what was committed when it was taken, and a
// damaged or foreign file is named as such.
#include "platform/runtime/records/whole_database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Two rooms are in play: Kitchen, committed through the record file, and Den, inserted by a second
// connection that holds the write lock. Only Kitchen may reach the copy.
TEST(WholeDatabase, ACopyHoldsTheCommittedRecordsWhileAnotherWriterIsBusy) {
  TempDir dir;
  Room room;
  rt::RecordFile file(room_def(), &room, [] { return std::string("DATA\\LOC00001"); });
  file.open_or_create();
  file.clear();
  room.ROOM = "Kitchen";
  file.add();
  ASSERT_EQ(file.error(), 0);

  // Another program in the middle of a write: its change is not committed.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/LOC00001.db", &other), SQLITE_OK);
  ASSERT_EQ(exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
  ASSERT_EQ(exec(other, "INSERT INTO ROOM (RP, ROOM, K_ROOM) VALUES (9, 'Den', x'44454E')"), SQLITE_OK);

  // Taken between the insert and its COMMIT, so the copy must neither fail on the held lock nor
  // pick up the pending row.
  rt::Failure f = rt::copy_database("DATA/LOC00001.db", "copy.db");
  ASSERT_EQ(f.code, 0) << f.detail;
  exec(other, "COMMIT");
  sqlite3_close(other);
  // The source holds two rooms by now, the copy still one.
  EXPECT_EQ(rt::table_rows("copy.db", f), (std::map<std::string, int64_t>{{"ROOM", 1}}));
  EXPECT_TRUE(rt::database_problems("copy.db").empty());
  // copy.db exists from the first call, so this second copy is refused, with the DISK_FULL code.
  EXPECT_EQ(rt::copy_database("DATA/LOC00001.db", "copy.db").code, rt::error_code::DISK_FULL) << "never replaced";
  file.close();
}

TEST(WholeDatabase, DamagedAndForeignFilesAreNamed) {
  TempDir dir;
  std::ofstream("text.db") << std::string(8192, 'x');
  // The size is asserted first because the next check indexes the list.
  ASSERT_EQ(rt::database_problems("text.db").size(), 1u);
  EXPECT_NE(rt::database_problems("text.db")[0].find("not a data file of this program"), std::string::npos)
      << rt::database_problems("text.db")[0];
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("foreign.db", &db), SQLITE_OK);
  // This one is a sound SQLite database, unlike the text file, yet its table alone does not make
  // it a data file, and it gets the same message.
  exec(db, "CREATE TABLE t (x)");
  sqlite3_close(db);
  ASSERT_EQ(rt::database_problems("foreign.db").size(), 1u);
  EXPECT_NE(rt::database_problems("foreign.db")[0].find("not a data file of this program"), std::string::npos);
  EXPECT_FALSE(rt::database_problems("missing.db").empty());
}

}  // namespace
}  // namespace inv::test
