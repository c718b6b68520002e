// Another program writing the same database: a rewrite or delete of a
// record it changed or deleted is refused, numbers are decided inside the
// write, what this program's own rules rewrite under a Snapshot is not taken
// for another's change, the change counter moves for others only, a busy
// database asks before it gives up, use locks, and the words of the errors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/runtime/records/record_file.h"
#include "support/harness.h"
#include "support/plain_sql.h"
#include "support/tmux.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::RecordFile;
namespace ec = rt::error_code;

// Runs SQL as another program would: a connection of its own.
void other_program(const std::string& path, const std::string& sql) { EXPECT_EQ(run_sql(path, sql), ""); }

class Shared : public ::testing::Test {
 protected:
  TempDir dir;
  Item item;
  RecordFile file{item_def(), &item, [] { return std::string("DATA\\INV00001"); }};
  rt::Key kinvid = key(item_def(), "KINVID");

  void SetUp() override {
    file.open_or_create();
    ASSERT_EQ(file.error(), 0) << file.error_text();
  }
  int32_t add(int32_t id, std::string_view room) {
    file.clear();
    item.INVID = id;
    item.ROOM = room;
    item.DESCRIP_A = "Thing";
    file.add();
    EXPECT_EQ(file.error(), 0) << file.error_text();
    return file.pointer();
  }
  std::string stored(int32_t pointer, const char* column) {
    auto rows = query(file.path(), std::string("SELECT \"") + column + "\" FROM \"INVEN\" WHERE \"RECNO\" = " +
                                       std::to_string(pointer));
    return rows.empty() ? "<gone>" : rows[0][0];
  }
};

TEST_F(Shared, ADeleteOfARecordChangedElsewhereIsRefusedAndTheRecordStays) {
  int32_t p = add(1, "Kitchen");
  other_program(file.path(), "UPDATE \"INVEN\" SET \"QTY\" = 3 WHERE \"RECNO\" = " + std::to_string(p));
  file.del();
  EXPECT_EQ(file.error(), ec::CHANGED);
  EXPECT_NE(file.error_text().find("another program changed the record"), std::string::npos) << file.error_text();
  EXPECT_EQ(stored(p, "QTY"), "3");
  // Once read again it can go.
  file.get(p);
  file.del();
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(stored(p, "QTY"), "<gone>");
}

TEST_F(Shared, ARecordDeletedElsewhereIsNeitherRewrittenNorDeletedAgain) {
  int32_t p = add(1, "Kitchen");
  other_program(file.path(), "DELETE FROM \"INVEN\" WHERE \"RECNO\" = " + std::to_string(p));
  item.QTY = 4;
  file.put();
  EXPECT_EQ(file.error(), ec::CHANGED);
  EXPECT_NE(file.error_text().find("deleted"), std::string::npos) << file.error_text();
  file.del();
  EXPECT_EQ(file.error(), ec::CHANGED);
  EXPECT_EQ(file.records(), 0) << "nothing came back";
}

TEST_F(Shared, VerifyTellsWhetherTheStoredRecordIsStillTheOneRead) {
  int32_t p = add(1, "Kitchen");
  file.verify();
  EXPECT_EQ(file.error(), 0);
  item.QTY = 9;  // the buffer's own edit is no change elsewhere
  file.verify();
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(item.QTY, 9) << "the buffer is left as it was";
  other_program(file.path(), "UPDATE \"INVEN\" SET \"TYPE\" = 'Lamp' WHERE \"RECNO\" = " + std::to_string(p));
  file.verify();
  EXPECT_EQ(file.error(), ec::CHANGED);
  EXPECT_EQ(item.QTY, 9);
  file.clear();
  file.verify();
  EXPECT_EQ(file.error(), 0) << "nothing current, nothing to compare";
}

TEST_F(Shared, ANumberedAddTakesTheHighestIdentifierStoredAtTheMomentOfTheWrite) {
  file.clear();
  file.add_numbered(kinvid);
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(item.INVID, 1) << "an empty file starts at 1";
  // Another program adds identifier 7 after this one's buffer was made ready.
  file.clear();
  item.ROOM = "Hall";
  other_program(file.path(),
                "CREATE TEMP TABLE t AS SELECT * FROM \"INVEN\" WHERE \"INVID\" = 1;"
                "UPDATE t SET \"INVID\" = 7, \"RECNO\" = 50, \"RP\" = 50; INSERT INTO \"INVEN\" SELECT * FROM t;");
  file.add_numbered(kinvid);
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(item.INVID, 8);
  EXPECT_EQ(stored(file.pointer(), "INVID"), "8");
  EXPECT_EQ(stored(file.pointer(), "ROOM"), "Hall");
}

// A claim line: numbered, and an item may be on one line only.
struct Line {
  int32_t ITEID = 0;
  int32_t INVID = 0;
};

const rt::FileDef& line_def() {
  static const rt::FileDef d{"ITEMLIST", "ITE", {INV_FIELD(Line, ITEID), INV_FIELD(Line, INVID)}, {},
                             {{"KITEID", {0}, true}, {"KINVID", {1}, true}}};
  return d;
}

TEST(NumberedAdds, ARefusedAddLeavesTheIdentifierAsItWas) {
  TempDir dir;
  Line line;
  RecordFile lines(line_def(), &line, [] { return std::string("DATA\\ITM00001"); });
  lines.open_or_create();
  line.INVID = 4;
  lines.add_numbered(key(line_def(), "KITEID"));
  ASSERT_EQ(lines.error(), 0) << lines.error_text();
  EXPECT_EQ(line.ITEID, 1);
  lines.clear();
  line.INVID = 4;  // on a line already
  lines.add_numbered(key(line_def(), "KITEID"));
  EXPECT_EQ(lines.error(), ec::DUPLICATE_KEY);
  EXPECT_EQ(line.ITEID, 0);
  EXPECT_EQ(lines.records(), 1);
}

TEST_F(Shared, NumberedAddsInOneTransactionFollowEveryAddOfIt) {
  rt::Transaction t;
  for (int32_t expected : {1, 2}) {
    file.clear();
    file.add_numbered(kinvid);
    ASSERT_EQ(file.error(), 0) << file.error_text();
    EXPECT_EQ(item.INVID, expected);
  }
  // An add of its own number in between: the next numbered add goes above it.
  add(10, "Hall");
  file.clear();
  file.add_numbered(kinvid);
  EXPECT_EQ(item.INVID, 11);
  t.commit();
  EXPECT_EQ(stored(file.pointer(), "INVID"), "11");
}

TEST_F(Shared, ARewriteByThisProgramsOwnRuleUnderASnapshotIsNotAChangeElsewhere) {
  int32_t p = add(1, "Attic");
  add(2, "Attic");
  // A form has the item in hand; its user edits the quantity.
  file.get(p);
  item.QTY = 5;
  for (bool commit : {false, true}) {
    {
      // A rule of the same program renames the location in every item,
      // the one in hand among them, and restores the file as it found it.
      RecordFile::Snapshot keep(file);
      rt::Transaction t;
      for (int32_t each : {p, p + 1}) {
        file.get(each);
        item.ROOM = "Loft";
        file.put();
        ASSERT_EQ(file.error(), 0) << file.error_text();
      }
      if (commit) t.commit();
    }
    EXPECT_EQ(item.QTY, 5);
    EXPECT_EQ(item.ROOM.clip(), "Attic") << "the buffer is the form's";
    EXPECT_EQ(stored(p, "ROOM"), commit ? "Loft" : "Attic");
  }
  // The form's write is no conflict with its own program's rename; the
  // location it holds is its user's to keep or not.
  item.ROOM = "Loft";
  file.put();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(stored(p, "QTY"), "5");
}

TEST_F(Shared, ARuleRolledBackLeavesTheRecordInHandAsItWasRead) {
  int32_t p = add(1, "Attic");
  file.get(p);
  {
    RecordFile::Snapshot keep(file);
    rt::Transaction t;
    file.get(p);
    item.ROOM = "Loft";
    file.put();
  }  // rolled back
  item.QTY = 2;
  file.put();
  EXPECT_EQ(file.error(), 0) << file.error_text();
  // And a change by another program while it was in hand is still seen.
  other_program(file.path(), "UPDATE \"INVEN\" SET \"QTY\" = 8 WHERE \"RECNO\" = " + std::to_string(p));
  item.QTY = 3;
  file.put();
  EXPECT_EQ(file.error(), ec::CHANGED);
}

TEST_F(Shared, TheChangeCounterMovesForAnotherProgramsCommitsOnly) {
  add(1, "Kitchen");
  const int64_t before = file.changes_elsewhere();
  add(2, "Hall");
  EXPECT_EQ(file.changes_elsewhere(), before) << "this program's own write";
  other_program(file.path(), "UPDATE \"INVEN\" SET \"QTY\" = 1");
  // A server tells of a commit a moment after it: the counter is read
  // without asking it, so it may take that moment to move.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (file.changes_elsewhere() == before && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_NE(file.changes_elsewhere(), before);
}

TEST_F(Shared, ABusyDatabaseAsksAndTriesAgainUntilTheOtherProgramIsDone) {
  RecordFile::set_busy_timeout(100);
  OtherWriter other(file.path());
  ASSERT_TRUE(other.begin());
  int asked = 0;
  std::string named;
  RecordFile::set_busy_prompt([&](const std::string& database, bool) {
    named = database;
    // The second time, the other program has finished.
    if (++asked == 2) other.end();
    return true;
  });
  add(1, "Kitchen");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(named, file.database());
  // Cancelled: the write gives 43 and nothing is written.
  ASSERT_TRUE(other.begin());
  RecordFile::set_busy_prompt([&](const std::string&, bool) { return false; });
  file.clear();
  item.INVID = 2;
  file.add();
  EXPECT_EQ(file.error(), ec::RECORD_HELD);
  EXPECT_NE(file.error_text().find("another copy of the program is writing"), std::string::npos) << file.error_text();
  other.end();
  RecordFile::set_busy_prompt({});
  RecordFile::set_busy_timeout(5000);
  EXPECT_EQ(file.records(), 1);
}

TEST_F(Shared, ATableRemovedByAnotherProgramSaysSoAndIsNoForeignFile) {
  add(1, "Kitchen");
  file.close();
  file.open();
  ASSERT_EQ(file.error(), 0);
  other_program(file.path(), "DROP TABLE \"INVEN\"");
  file.clear();
  item.INVID = 1;
  file.get(kinvid);
  EXPECT_EQ(file.error(), ec::FILE_NOT_FOUND) << file.error_text();
  EXPECT_NE(file.error_text().find("a table is gone"), std::string::npos) << file.error_text();
  EXPECT_EQ(file.error_text().find("not a data file"), std::string::npos) << file.error_text();
}

TEST(UseLocks, SharedByManyAloneByOneAndGoneWithForget) {
  TempDir dir;
  rt::Failure f;
  const std::string set = "DATA\\SET00003";
  auto first = rt::lock_database_use(set, rt::UseLock::Kind::Shared, 0, f);
  ASSERT_TRUE(first) << f.detail;
  auto second = rt::lock_database_use(set, rt::UseLock::Kind::Shared, 0, f);
  ASSERT_TRUE(second) << f.detail;
  // On a server the lock is the server's own: no file marks it.
  const bool files = !on_test_server();
  EXPECT_EQ(std::filesystem::exists("DATA/SET00003.lock"), files);
  if (files) {
    EXPECT_EQ(std::filesystem::status("DATA/SET00003.lock").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  // Alone while others use it: refused after the wait.
  EXPECT_FALSE(rt::lock_database_use(set, rt::UseLock::Kind::Alone, 50, f));
  EXPECT_EQ(f.code, ec::RECORD_HELD);
  first.reset();
  EXPECT_FALSE(rt::lock_database_use(set, rt::UseLock::Kind::Alone, 0, f));
  second.reset();
  auto alone = rt::lock_database_use(set, rt::UseLock::Kind::Alone, 0, f);
  ASSERT_TRUE(alone) << f.detail;
  EXPECT_FALSE(rt::lock_database_use(set, rt::UseLock::Kind::Shared, 0, f)) << "no one shares what one holds alone";
  alone->forget();
  EXPECT_FALSE(std::filesystem::exists("DATA/SET00003.lock"));
  // A schema's lock is its name's: it is free once its holder lets go.
  if (!files) alone.reset();
  // One who opened the old file before it went locks the new one.
  EXPECT_TRUE(rt::lock_database_use(set, rt::UseLock::Kind::Shared, 0, f)) << f.detail;
  // Another set is another lock.
  EXPECT_TRUE(rt::lock_database_use("DATA\\SET00004", rt::UseLock::Kind::Alone, 0, f)) << f.detail;
}

}  // namespace
}  // namespace inv::test
