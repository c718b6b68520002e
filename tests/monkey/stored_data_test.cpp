// The checks the monkey and the crash soak rely on find what they look for.
#include "checks/stored_data.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checks/data_model_references.h"
#include "data/file_table.h"
#include "data/current_set.h"
#include "data/records/records.h"
#include "platform/runtime/text/sort_key.h"
#include "support/harness.h"
#include "support/plain_sql.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;

// Goes through SQLite directly, so a test can plant states the program's own data layer would not
// write. A failed ASSERT_EQ here leaves only this function; the calling test goes on.
void exec(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Looks for the text as a substring of any one problem, so the tests pin the telling part of a
// message and not its whole wording.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

std::string all(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

TEST(StoredData, FindsDatabasesByTheirHeaderAndLeavesThemAsTheyAre) {
  TempDir dir;
  fs::create_directories("some/where");
  exec("some/where/any.name", "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
  std::ofstream("plain.db") << "not a database";
  // Taken after exec closed its connection, which moves the WAL's content into the main file. A
  // check that wrote to the database could then show up as a changed size.
  const auto before = fs::file_size("some/where/any.name");
  StoredData data(dir.path());
  EXPECT_EQ(data.databases(), std::vector<std::string>{"some/where/any.name"});
  EXPECT_TRUE(data.check_databases().empty()) << all(data.check_databases());
  EXPECT_EQ(fs::file_size("some/where/any.name"), before);
}

TEST(StoredData, ReportsRecordPointersNormalisedKeysAndDamage) {
  TempDir dir;
  // A key column holds the collation key of its field's text.
  auto key_of = [](const std::string& text) {
    // Builds an SQL blob literal, two hex digits a byte with the high half first: byte 0x4B
    // becomes 4B. The loop variable is unsigned so that bytes from 0x80 up don't give a negative
    // index.
    std::string out = "x'";
    for (unsigned char c : rt::text::sort_key(text)) {
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 15];
    }
    return out + "'";
  };
  // Record 1 is sound, since a key made from capitals equals that of the mixed-case text. Record 2
  // is wrong in RP alone, record 3 holds the plain letters instead of a collation key, and record
  // 4 has the key of the word without its accent. That makes three problems, one for each bad
  // record.
  exec("rooms.db",
       "CREATE TABLE ROOM (RECNO INTEGER PRIMARY KEY, RP INTEGER, ROOM TEXT, K_ROOM BLOB);"
       "INSERT INTO ROOM VALUES (1, 1, 'Kitchen  x', " + key_of("KITCHEN  X") + ");"
       "INSERT INTO ROOM VALUES (2, 3, 'Den', " + key_of("den") + ");"
       "INSERT INTO ROOM VALUES (3, 3, 'Hall', CAST('hall' AS BLOB));"
       "INSERT INTO ROOM VALUES (4, 4, 'caf\xc3\xa9', " + key_of("cafe") + ");");  // the accent counts
  StoredData data(dir.path());
  auto problems = data.check_databases();
  EXPECT_EQ(problems.size(), 3u) << all(problems);
  EXPECT_TRUE(mentions(problems, "ROOM: record 2 has RP 3")) << all(problems);
  EXPECT_TRUE(mentions(problems, "record 3: K_ROOM is 'hall'")) << all(problems);
  EXPECT_TRUE(mentions(problems, "record 4: K_ROOM")) << all(problems);
}

TEST(StoredData, ReportsTextThatIsNotUtf8InNfc) {
  TempDir dir;
  // Record 1 is sound text beyond ASCII. Record 2 is valid UTF-8 but spells the last letter as e
  // plus a combining accent, which NFC joins into one character. Record 3 ends in the byte FF,
  // which UTF-8 never uses; the cast keeps the bytes as they are.
  exec("notes.db",
       "CREATE TABLE NOTES (RECNO INTEGER PRIMARY KEY, NOTES TEXT);"
       "INSERT INTO NOTES VALUES (1, 'Łódź 東京 Ærø');"
       "INSERT INTO NOTES VALUES (2, 'Cafe\xcc\x81');"
       "INSERT INTO NOTES VALUES (3, CAST(x'6361ff' AS TEXT));");
  StoredData data(dir.path());
  auto problems = data.check_databases();
  EXPECT_EQ(problems.size(), 2u) << all(problems);
  EXPECT_TRUE(mentions(problems, "NOTES: record 2: NOTES is not UTF-8 in NFC")) << all(problems);
  EXPECT_TRUE(mentions(problems, "NOTES: record 3: NOTES is not UTF-8 in NFC")) << all(problems);
}

TEST(StoredData, ReportsADamagedPage) {
  TempDir dir;
  std::string rows;
  // 400 rows of 40 characters make over 16,000 bytes of text before the index, enough to fill more
  // than the four pages that the damage below counts on.
  for (int i = 0; i < 400; ++i)
    rows += "INSERT INTO t VALUES (" + std::to_string(i) + ", '" + std::string(40, 'x') + "');";
  exec("big.db", "BEGIN; CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); CREATE INDEX tb ON t (b);" + rows + "COMMIT");
  {
    // With SQLite's usual page size of 4096, offset 3 * 4096 + 100 lies inside the fourth page,
    // past its header. Opening for both reading and writing keeps the rest of the file, and the
    // block's end closes the stream, so the bytes are written before the check reads them.
    std::fstream f("big.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(3 * 4096 + 100);
    f << std::string(200, '\x55');
  }
  StoredData data(dir.path());
  EXPECT_TRUE(mentions(data.check_databases(), "big.db")) << all(data.check_databases());
}

// Files of set 1 made through the program's own data layer.
class References : public ::testing::Test {
 protected:
  // Lays down the smallest set in which every reference holds, so each test adds only the fault it
  // is about. The folder dir_ exists by now, being a member.
  void SetUp() override {
    data::make_current(1);
    for (rt::RecordFile* f :
         {&data::file::invcfg, &data::file::FIL, &data::file::INVEN, &data::file::ROOM, &data::file::TYPES,
          &data::file::COMPANY}) {
      f->open_or_create();
      ASSERT_EQ(f->error(), 0) << f->error_text();
    }
    // Each record is made the same way: clear the file's buffer, fill its fields, add. FILID is 1
    // both here and in FIL, which is what makes the configuration's reference hold.
    data::file::invcfg.clear();
    data::INC.FILID = 1;
    data::file::invcfg.add();
    data::file::FIL.clear();
    data::FIL.FILID = 1;
    data::FIL.NAME = "Sample";
    data::file::FIL.add();
    add_room("Attic");
    data::file::TYPES.clear();
    data::TYP.TYPE = "Furniture";
    data::file::TYPES.add();
    data::file::COMPANY.clear();
    // The identifier 5 differs from the record number 1, so a check that mixed up the two would
    // fail the tests.
    data::COM.COMID = 5;
    data::COM.COMPANY = "Acme Ltd";
    data::file::COMPANY.add();
  }
  void TearDown() override {
    close_all();
  }
  // Every file of the program's file table, whichever the set-up opened.
  static void close_all() {
    for (const data::FileTableEntry& e : data::file_table()) e.file->close();
  }
  static void add_room(const std::string& name) {
    data::file::ROOM.clear();
    data::ROO.ROOM = name;
    data::file::ROOM.add();
  }
  static void add_item(const std::string& room, int32_t source, const std::string& seller) {
    data::file::INVEN.clear();
    // Numbers the items from 1 in the order they are added, the numbers the expected messages
    // name.
    data::INV.INVID = data::file::INVEN.records() + 1;
    data::INV.ROOM = room;
    data::INV.TYPE = "furniture";
    data::INV.SOUID = source;
    data::INV.SELLOR = seller;
    data::file::INVEN.add();
  }
  // Closes the program's files before the checks read the data from the folder, so a test makes
  // all its changes first. Both lists are joined, so a count of the result also covers damage to
  // the databases.
  std::vector<std::string> problems() {
    close_all();
    StoredData data(dir_.path());
    auto found = check_references(data), sound = data.check_databases();
    found.insert(found.end(), sound.begin(), sound.end());
    return found;
  }
  TempDir dir_;
};

TEST_F(References, HoldWhenEveryNameAndIdentifierIsThere) {
  add_item("ATTIC", 5, "Acme Ltd");  // a name matches in any letter case
  add_item("Attic", 0, "Bolt & Co");  // 0 names no business: its copy is the user's own
  auto p = problems();
  EXPECT_TRUE(p.empty()) << all(p);
}

TEST_F(References, ReportAMissingRecordAndAStaleCopy) {
  add_item("Cellar", 5, "Acme");
  add_item("Attic", 6, "Bolt & Co");
  // Item 1 breaks two references, its room and its seller's name. Item 2 breaks one: with no
  // business 6 there is no name to compare its seller with. Hence three in all.
  auto p = problems();
  EXPECT_TRUE(mentions(p, "INVEN record 1 (item 1 \"\"): location \"Cellar\" (ROOM) is not in ROOM")) << all(p);
  EXPECT_TRUE(mentions(p, "INVEN record 1 (item 1 \"\"): SELLOR \"Acme\" does not match COMPANY 1 COMPANY \"Acme Ltd\""))
      << all(p);
  EXPECT_TRUE(mentions(p, "INVEN record 2 (item 2 \"\"): business 6 (SOUID) is not in COMPANY")) << all(p);
  EXPECT_EQ(p.size(), 3u) << all(p);
}

// Where the inventory lies (its folder, or the test server), a key column
// another program left wrong is found there.
TEST_F(References, AKeyColumnLeftWrongWhereTheDataLiesIsReported) {
  close_all();
  // The blob literal is written differently on the server and in SQLite; both mean a single zero
  // byte, which is not the key of Attic, the only room.
  ASSERT_EQ(plain_sql(data::file::ROOM.path(), "UPDATE \"ROOM\" SET \"K_ROOM\" = " +
                                                   std::string(on_test_server() ? "'\\x00'::bytea" : "x'00'") +
                                                   " WHERE \"RECNO\" = 1"),
            "");
  auto p = problems();
  EXPECT_TRUE(mentions(p, "record 1: K_ROOM")) << all(p);
}

TEST_F(References, ConfigurationNamesAnExistingSet) {
  // Reads the record into the buffer first, so that put rewrites that record with only FILID
  // changed. The set-up made set 1 alone, so 7 names nothing.
  data::file::invcfg.get(1);
  data::INC.FILID = 7;
  data::file::invcfg.put();
  auto p = problems();
  EXPECT_TRUE(mentions(p, "invcfg record 1 (configuration): file set 7 (FILID) is not in FIL")) << all(p);
}

}  // namespace
}  // namespace inv::test
