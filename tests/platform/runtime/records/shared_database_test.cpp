// Several files in one database: each is its own table, found, made and
// removed on its own; one transaction covers them all; a snapshot leaves a
// file as a caller had it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/text/sort_key.h"
#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::RecordFile;
namespace ec = rt::error_code;

// Both files' disk names name one database, as the files of a set do.
std::string rooms() { return "DATA\\LOC00001"; }
std::string items() { return "DATA\\INV00001"; }
std::string the_set(const std::string&) { return "DATA\\SET00001"; }

class SharedDatabase : public ::testing::Test {
 protected:
  TempDir dir;
  Room room;
  Item item;
  RecordFile room_file{room_def(), &room, rooms, the_set};
  RecordFile item_file{item_def(), &item, items, the_set};

  // Items 1 to 4, chairs in the den, 10 to 40 of each; item 1 read in
  // location order, every field.
  void four_chairs_from_the_first() {
    item_file.open_or_create();
    for (int id = 1; id <= 4; ++id) {
      item_file.clear();
      item.INVID = id;
      item.ROOM = "Den";
      item.DESCRIP_A = "Item " + std::to_string(id);
      item.QTY = static_cast<int16_t>(10 * id);
      item.TYPE = "Chair";
      item_file.add();
    }
    item_file.set_start(key(item_def(), "BY_LOCATION"));
    item_file.next();
  }
};

TEST_F(SharedDatabase, EachFileIsATableFoundMadeAndRemovedOnItsOwn) {
  room_file.open_or_create();
  ASSERT_EQ(room_file.error(), 0) << room_file.error_text();
  EXPECT_EQ(room_file.path(), "DATA/SET00001.db");
  EXPECT_EQ(room_file.disk_name(), "DATA\\LOC00001");
  room.ROOM = "Hall";
  room_file.add();
  // The database is there, the item file's table is not yet.
  item_file.open();
  EXPECT_EQ(item_file.error(), ec::FILE_NOT_FOUND);
  item_file.open_or_create();
  ASSERT_EQ(item_file.error(), 0) << item_file.error_text();
  item.INVID = 1;
  item_file.add();
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite%' ORDER BY name")[0][0],
            "DATABASE_FACTS,ROOM,INVEN");

  // Removing one file leaves the other's records; the last takes the database.
  item_file.remove();
  EXPECT_EQ(item_file.error(), 0) << item_file.error_text();
  EXPECT_TRUE(room_file.is_open());
  room_file.set_start(key(room_def(), "BY_ROOM"));
  room_file.next();
  EXPECT_EQ(room.ROOM.clip(), "Hall");
  item_file.remove();
  EXPECT_EQ(item_file.error(), ec::FILE_NOT_FOUND);
  room_file.remove();
  EXPECT_EQ(room_file.error(), 0) << room_file.error_text();
  for (const char* f : {"DATA/SET00001.db", "DATA/SET00001.db-wal", "DATA/SET00001.db-shm"})
    EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

// A claim line names an item by a unique key of the same name as the item
// file's own.
struct Line {
  int32_t INVID = 0;
};
const rt::FileDef& line_def() {
  static const rt::FileDef d{"ITEMLIST", "ITE", {INV_FIELD(Line, INVID)}, {}, {{"KINVID", {0}, true}}};
  return d;
}

class SharedKeyNames : public SharedDatabase {
 protected:
  // Adds a record of the file with the value; its error code.
  static int add(RecordFile& f, int32_t& field, int32_t value) {
    f.clear();
    field = value;
    f.add();
    return f.error();
  }
  Line line;
  RecordFile line_file{line_def(), &line, [] { return std::string("DATA\\ITM00001"); }, the_set};
};

TEST_F(SharedKeyNames, KeysOfTheSameNameInTwoFilesAreEachKept) {
  item_file.open_or_create();
  line_file.open_or_create();
  EXPECT_EQ(add(item_file, item.INVID, 1), 0);
  EXPECT_EQ(add(line_file, line.INVID, 1), 0);
  EXPECT_EQ(add(item_file, item.INVID, 1), ec::DUPLICATE_KEY);
  EXPECT_EQ(add(line_file, line.INVID, 1), ec::DUPLICATE_KEY);
}

// Statements run by plain SQL on the set's database.
void execute(const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/SET00001.db", &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// The indexes as an earlier version named them, after the key alone: the
// item file took "KINVID" first and the lines were left without theirs.
void name_indexes_after_their_keys_alone() {
  execute(
        "DROP INDEX \"INVEN.KINVID\"; DROP INDEX \"ITEMLIST.KINVID\"; "
        "CREATE UNIQUE INDEX \"KINVID\" ON INVEN (INVID) WHERE (INVID <> 0)");
}

TEST_F(SharedKeyNames, IndexesNamedAfterTheKeyAloneAreMadeAgainWhenTheFileOpens) {
  item_file.open_or_create();
  line_file.open_or_create();
  add(item_file, item.INVID, 1);
  add(line_file, line.INVID, 1);
  item_file.close();
  line_file.close();
  name_indexes_after_their_keys_alone();
  item_file.open();
  line_file.open();
  ASSERT_EQ(line_file.error(), 0) << line_file.error_text();
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE "
                                      "type = 'index' AND name LIKE '%KINVID' ORDER BY name)")[0][0],
            "INVEN.KINVID,ITEMLIST.KINVID");
  EXPECT_EQ(add(line_file, line.INVID, 1), ec::DUPLICATE_KEY);
}

TEST_F(SharedKeyNames, AFileWhoseUniqueKeyWasNotKeptAndHoldsATwiceIsRefusedWithWhy) {
  item_file.open_or_create();
  line_file.open_or_create();
  item_file.close();
  line_file.close();
  name_indexes_after_their_keys_alone();
  execute("INSERT INTO ITEMLIST (RP, INVID) VALUES (1, 4), (2, 4)");
  line_file.open();
  EXPECT_EQ(line_file.error(), ec::BAD_FILE);
  EXPECT_NE(line_file.error_text().find("ITEMLIST holds two records with the same value of a unique key"),
            std::string::npos)
      << line_file.error_text();
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT count(*) FROM ITEMLIST")[0][0], "2") << "nothing is changed";
}

// BEGIN IMMEDIATE on the set's database from another connection that does not wait.
int other_writer_begins() {
  sqlite3* db = nullptr;
  sqlite3_open("DATA/SET00001.db", &db);
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

TEST_F(SharedDatabase, ARuleThatBeginsWritingHoldsTheLockFromItsFirstRead) {
  room_file.open_or_create();
  item_file.open_or_create();
  room_file.begin_writing();  // outside a transaction: nothing to hold
  EXPECT_EQ(room_file.error(), 0);
  EXPECT_EQ(other_writer_begins(), SQLITE_OK);
  {
    rt::Transaction t;
    room_file.begin_writing();
    EXPECT_EQ(room_file.error(), 0);
    EXPECT_EQ(other_writer_begins(), SQLITE_BUSY);
    item_file.begin_writing();  // the same database: already held
    item.INVID = 3;
    item_file.add();
    t.commit();
    EXPECT_TRUE(t.committed());
  }
  EXPECT_EQ(other_writer_begins(), SQLITE_OK);
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT count(*) FROM INVEN")[0][0], "1");
}

TEST_F(SharedDatabase, ATransactionOverTwoFilesIsOneCommitOrOneRollback) {
  room_file.open_or_create();
  item_file.open_or_create();
  {
    rt::Transaction t;
    room.ROOM = "Attic";
    room_file.add();
    item.INVID = 7;
    item_file.add();
  }  // left without commit
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT (SELECT count(*) FROM ROOM) + (SELECT count(*) FROM INVEN)")[0][0],
            "0");
  {
    rt::Transaction t;
    room_file.add();
    item_file.add();
    t.commit();
    EXPECT_TRUE(t.committed());
  }
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT (SELECT count(*) FROM ROOM) + (SELECT count(*) FROM INVEN)")[0][0],
            "2");
}

TEST_F(SharedDatabase, ASnapshotGivesTheCallerItsBufferPointerAndPlaceBack) {
  item_file.open_or_create();
  for (int id = 1; id <= 5; ++id) {
    item_file.clear();
    item.INVID = id;
    item.ROOM = id % 2 ? "Den" : "Hall";
    item_file.add();
  }
  rt::Key by_id = key(item_def(), "KINVID");
  item_file.clear();
  item.INVID = 2;
  item_file.get(by_id);
  int32_t second = item_file.pointer();
  item_file.set(by_id);
  item_file.next();  // reading on from item 2
  item.ROOM = "Typed, not stored";
  {
    RecordFile::Snapshot keep(item_file);
    item_file.set_start(by_id);
    for (item_file.next(); item_file.error() == 0; item_file.next()) {
      item.ROOM = "Renamed";
      item_file.put();
    }
  }
  EXPECT_EQ(item_file.pointer(), second);
  EXPECT_EQ(item.ROOM.clip(), "Typed, not stored");
  EXPECT_EQ(item_file.error(), 0);
  item_file.next();
  EXPECT_EQ(item.INVID, 3) << "the walk goes on where it was";
  // put() rewrites the caller's record, not the last one the walk read.
  item_file.get(second);
  item.ROOM = "Kept";
  {
    RecordFile::Snapshot keep(item_file);
    item_file.clear();
    item.INVID = 5;
    item_file.get(by_id);
  }
  item_file.put();
  EXPECT_EQ(query("DATA/SET00001.db", "SELECT group_concat(ROOM, ',') FROM INVEN ORDER BY INVID")[0][0],
            "Renamed,Kept,Renamed,Renamed,Renamed");
}

// A walk of some fields reads the key's index alone: the text of its string
// parts is not there, their collation keys are (walked_key()).
TEST_F(SharedDatabase, AWalkOfSomeFieldsFillsThoseAndKnowsTheKeyWalkedAndGoesOnAsBefore) {
  four_chairs_from_the_first();
  item.TYPE = "untouched";
  item.DESCRIP_A = "as was";
  item.QTY = 0;
  {
    RecordFile::FieldsRead narrow(item_file, {item_def().field_index("QTY")});
    item_file.next();
    EXPECT_EQ(item.QTY, 20);
    EXPECT_EQ(item_file.walked_key().parts.back(), rt::KeyPart(rt::text::sort_key("Item 2"))) << "the key walked";
    EXPECT_EQ(item.DESCRIP_A.clip(), "as was") << "a string part's text";
    EXPECT_EQ(item.TYPE.clip(), "untouched") << "a field not asked for";
    item_file.next();
    EXPECT_EQ(item.QTY, 30);
  }
  item_file.next();  // on after item 3, every field again
  EXPECT_EQ(item.INVID, 4);
  EXPECT_EQ(item.TYPE.clip(), "Chair");
  item_file.previous();
  EXPECT_EQ(item.INVID, 4);
}

TEST_F(SharedDatabase, AWalkOfSomeFieldsAskedWhetherItIsAtTheEndGoesOnReadingThoseFields) {
  four_chairs_from_the_first();
  item.TYPE = "untouched";
  {
    RecordFile::FieldsRead narrow(item_file, {item_def().field_index("QTY")});
    item_file.next();
    EXPECT_EQ(item.QTY, 20);
    EXPECT_FALSE(item_file.at_end());
    item_file.next();
    EXPECT_EQ(item.QTY, 30);
    EXPECT_EQ(item_file.walked_key().parts.back(), rt::KeyPart(rt::text::sort_key("Item 3"))) << "the key walked";
    EXPECT_EQ(item.TYPE.clip(), "untouched") << "a field not asked for";
  }
  item_file.next();  // on after item 3, every field again
  EXPECT_EQ(item.INVID, 4);
  EXPECT_EQ(item.TYPE.clip(), "Chair");
}

TEST_F(SharedDatabase, AfterClearingTheBufferADuplicateOfTheRecordReadBeforeIsSeen) {
  room_file.open_or_create();
  room.ROOM = "Kitchen";
  room_file.add();
  room_file.clear();
  room.ROOM = "Kitchen";
  room_file.get(key(room_def(), "BY_ROOM"));
  ASSERT_EQ(room_file.error(), 0);
  EXPECT_FALSE(room_file.duplicate()) << "a change keeps its own name";
  room_file.clear();
  room.ROOM = "KITCHEN";
  EXPECT_TRUE(room_file.duplicate()) << "an add after reading Kitchen";
  room_file.put();
  EXPECT_EQ(room_file.error(), ec::NOT_AVAILABLE) << "nothing is current after clear()";
}

}  // namespace
}  // namespace inv::test
