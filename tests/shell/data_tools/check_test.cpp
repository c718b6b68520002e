// inv check: a sound folder passes; a broken reference and a damaged
// database are each a line, and the status is 1.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/fil_stp.h"
#include "platform/archive/sha256.h"
#include "platform/runtime/records/key_codec.h"
#include "data/records/records.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/subcommands.h"
#include "support/harness.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

// Writes the inventory straight into the temporary folder, which is also the working directory. A
// test damages the data by a relative path such as `DATA/SET00001.db` and then runs the check on
// the whole folder.
class Check : public ::testing::Test {
 protected:
  void SetUp() override { test::write_fixture_inventory(); }
  // Returns the exit status and hands back both streams as one text, so that a test comparing the
  // whole text also notices stray output.
  int check(std::string* said) {
    std::ostringstream out, err;
    int status = run_command_line({"--dir", dir_.path().string(), "check"}, subcommands(), [] { return 99; }, out, err);
    fs::current_path(dir_.path());
    *said = out.str() + err.str();
    return status;
  }
  test::TempDir dir_;
};

TEST_F(Check, ASoundFolderPasses) {
  std::string said;
  EXPECT_EQ(check(&said), 0) << said;
  // The whole text is compared, so a sound folder must give this one line and nothing else.
  EXPECT_EQ(said, "inv check: 5 databases and 2 inventories checked: no problems\n");
}

TEST_F(Check, ABrokenReferenceIsALineWithTheRecord) {
  // The set has to be chosen before the file is opened, because the name decides which inventory's
  // rooms are meant.
  data::form_set_names(1);
  data::file::ROOM.open();
  // The lookup takes its key from the record buffer, so the field is filled in before `get` is
  // called with that key.
  data::ROO.ROOM = "Kitchen";
  data::file::ROOM.get(data::RoomRecord::BY_ROOM);
  // Stops here if Kitchen was not found, since the deletion below acts on the record just read.
  ASSERT_EQ(data::file::ROOM.error(), 0);
  data::file::ROOM.del();
  // Closed before the check runs, so that the command meets the folder as a separate user of it
  // would.
  data::file::ROOM.close();
  std::string said;
  EXPECT_EQ(check(&said), 1);
  // Item 1 is the one that names Kitchen, so one deleted room gives one problem. The quotes inside
  // the description are printed as they are, without escapes.
  EXPECT_EQ(said,
            "set 1: INVEN record 1 (item 1 \"Chair, oak \"Windsor\" ½ price\"): location \"Kitchen\" (ROOM) is not in "
            "ROOM\ninv check: 5 databases: 1 problem\n");
}

TEST_F(Check, ADamagedDatabaseIsReported) {
  {
    // Opening for both reading and writing keeps the content; an output stream alone would empty
    // the file first.
    std::fstream f("DATA/SET00002.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);  // the header of the second page: a table's or a key's
    // The first byte of a b-tree page tells its kind, and 0xff is none of the kinds SQLite knows,
    // so the page cannot be read as a table or an index.
    f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  std::string said;
  EXPECT_EQ(check(&said), 1);
  EXPECT_TRUE(said.starts_with("DATA/SET00002.db: ")) << said;
  // Both endings are accepted because one damaged page may show up as one problem or as several.
  EXPECT_TRUE(said.ends_with("problems\n") || said.ends_with("problem\n")) << said;
}

}  // namespace
}  // namespace inv::shell

namespace inv::shell {
namespace {

// Like the fixture's `check`, but with a folder of the caller's choice and further arguments,
// which go after the subcommand's name as `--repair` must.
int check_in(const fs::path& dir, const std::vector<std::string>& args, std::string* said) {
  std::ostringstream out, err;
  std::vector<std::string> all = {"--dir", dir.string(), "check"};
  all.insert(all.end(), args.begin(), args.end());
  int status = run_command_line(all, subcommands(), [] { return 99; }, out, err);
  fs::current_path(dir);
  *said = out.str() + err.str();
  return status;
}

// Changes a database directly through SQLite, past the program's record layer, so key columns and
// the find index are not brought up to date. An `ASSERT` here ends just this function; the calling
// test goes on.
void sql(const std::string& database, const std::string& statement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is freed after the expectation has printed it; on success the pointer is null,
  // which `sqlite3_free` accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST_F(Check, AnItemAddedWithoutItsKeyColumnsIsFoundAndRepairMendsItInOneGo) {
  // As sqlite3 would add it: the fields only, no RP and no K_ columns.
  sql("DATA/SET00001.db",
      "INSERT INTO INVEN (RECNO, INVID, ROOM, TYPE, DESCRIP_A) VALUES (900, 900, 'Kitchen', 'Furniture', 'Lamp')");
  std::string said;
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 1) << said;
  // The insert gave no RP and no K_ROOM, so the check sees 0 and an empty blob where it expects
  // 900 and the key made from "Kitchen".
  EXPECT_NE(said.find("DATA/SET00001.db: INVEN record 900: RP is 0, not its record number"), std::string::npos) << said;
  EXPECT_NE(said.find("DATA/SET00001.db: INVEN record 900: K_ROOM is x'' for ROOM \"Kitchen\", not its collation key"), std::string::npos)
      << said;

  // Status 0 from the repairing run itself means that what it mended no longer counts as a
  // problem; the plain check after it shows that the mending was stored.
  EXPECT_EQ(check_in(dir_.path(), {"--repair"}, &said), 0) << said;
  EXPECT_NE(said.find("DATA/SET00001.db: the key columns of 1 record written again from their fields"),
            std::string::npos)
      << said;
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 0) << said;
  // Now the item is where its key puts it.
  data::form_set_names(1);
  data::file::INVEN.open();
  // The capitals are deliberate: the stored texts are "Kitchen" and "Lamp", so the record is found
  // only if the repaired keys ignore case as the program's own do.
  data::INV.ROOM = "KITCHEN";
  data::INV.set_DESCRIP("LAMP");
  data::file::INVEN.set(data::InvenRecord::BY_LOCATION);
  // `set` just positions the file at the key built from the buffer, and `next` then reads the
  // first record from there, which must be the new one.
  data::file::INVEN.next();
  EXPECT_EQ(data::file::INVEN.error(), 0);
  EXPECT_EQ(data::file::INVEN.pointer(), 900);
  data::file::INVEN.close();
}

TEST_F(Check, TextThatIsNotUtf8IsALineWithTheRecordTheFieldAndTheByte) {
  // Latin-1 and a cut-off character, as another program might write them;
  // text of any script that is UTF-8 is no problem.
  sql("DATA/SET00001.db", "UPDATE INVEN SET DESCRIP_B = CAST(x'4361666520e92031' AS TEXT), "
                          "SELLOR = 'Łódź 東京 Ærø' WHERE RECNO = 1");
  // The bytes are "OK" and then the start of a three-byte character with its last byte missing, so
  // the fault begins at byte 3.
  sql("DATA/SET00001.db", "UPDATE NOTES SET NOTES = CAST(x'4f4be282' AS TEXT) WHERE RECNO = 1");
  std::string said;
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 1) << said;
  // Bytes are counted from 1. "Cafe" and a blank take bytes 1 to 5, and byte 6 is e9, which would
  // need two continuation bytes but is followed by a blank.
  EXPECT_NE(said.find("DATA/SET00001.db: INVEN record 1: DESCRIP_B is not UTF-8 from byte 6\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("DATA/SET00001.db: NOTES record 1: NOTES is not UTF-8 from byte 3\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("SELLOR"), std::string::npos) << said;
  EXPECT_TRUE(said.ends_with(": 2 problems\n")) << said;
}

TEST_F(Check, EveryDataFileTheProgramWouldRefuseIsReported) {
  fs::create_directory("DATA/SET00003.db");
  // A SQLite file starts with a fixed header text, so a page full of `f` is not a database. The
  // link to it must be reported under its name in DATA.
  std::ofstream("foreign.db") << std::string(4096, 'f');
  fs::create_symlink(dir_.path() / "foreign.db", "DATA/SET00004.db");
  fs::create_symlink(dir_.path() / "nowhere.db", "DATA/SET00005.db");
  std::string said;
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 1) << said;
  EXPECT_NE(said.find("DATA/SET00003.db: is a folder, not a database\n"), std::string::npos) << said;
  EXPECT_NE(said.find("DATA/SET00004.db: "), std::string::npos) << said;
  EXPECT_NE(said.find("DATA/SET00005.db: is a symbolic link to nothing\n"), std::string::npos) << said;
}

TEST_F(Check, ARecordNoListShowsIsReported) {
  // The key is emptied together with the field, so that the blank name is what the check finds and
  // not a key that disagrees with its field.
  sql("DATA/SET00001.db", "UPDATE COMPANY SET COMPANY = '', K_COMPANY = x'' WHERE RECNO = 1");
  std::string said;
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 1) << said;
  EXPECT_NE(said.find("no list shows it: its COMPANY is blank"), std::string::npos) << said;
}

}  // namespace
}  // namespace inv::shell

namespace inv::shell {
namespace {

// One statement on a set's database, as a person with sqlite3 might run it.
void sql(const std::string& statement) {
  // This overload is fixed to the first set's database and finds it by a relative path, so the
  // working directory must be the inventory's folder.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/SET00001.db", &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Must match the fixture's attachment byte for byte, as the expected lines below quote this
// digest. The three escaped bytes are the euro sign in UTF-8.
const std::string RECEIPT_SHA = archive::sha256_hex("Bought 12/21/2026 \xE2\x82\xAC 1,500.50\n");

// The key column's bytes for a text, as an SQL blob literal.
std::string key_literal(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "x'";
  // The bytes are taken as unsigned so that both halves index the table within 0 to 15. A byte
  // 0x4B gives "4B", and an empty key gives `x''`.
  for (unsigned char c : rt::text_key(text)) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "'";
}

TEST_F(Check, EveryStoredAttachmentIsCheckedAgainstItsSha256AndItsLinks) {
  struct Case {
    const char* what;
    std::string statement;
    std::string said;
  };
  // The receipt is 31 bytes long, so `zeroblob(31)` keeps the length and spoils just the digest.
  // Two attachments share one content, which is why deleting it gives two lines while deleting the
  // links gives one. The last case changes K_OWNER along with OWNER, so no key problem joins the
  // expected line.
  const Case cases[] = {
      {"a part's bytes changed", "UPDATE CONTENT SET BYTES = zeroblob(31) WHERE SHA256 = '" + RECEIPT_SHA + "'",
       "set 1: CONTENT (content " + RECEIPT_SHA + "): its bytes give the SHA-256 " + archive::sha256_hex(std::string(31, '\0')) +
           ": the content is damaged\n"},
      {"a content without links", "DELETE FROM ATTACH",
       "set 1: CONTENT (content " + RECEIPT_SHA + "): no attachment links it\n"},
      {"a link without its content", "DELETE FROM CONTENT",
       "set 1: ATTACH record 1 (attachment 1 \"Küche-Beleg, \"kept\".txt\"): its content " + RECEIPT_SHA + " is not kept\n"
       "set 1: ATTACH record 2 (attachment 2 \"Küche-Beleg, \"kept\".txt\"): its content " + RECEIPT_SHA + " is not kept\n"},
      {"a link whose owner is gone", "UPDATE ATTACH SET OWNERID = 9 WHERE OWNER = 'INS'",
       "set 1: ATTACH record 2 (attachment 2 \"Küche-Beleg, \"kept\".txt\"): policy 9 (OWNERID) is not in INS\n"},
      {"a link of no kind of owner", "UPDATE ATTACH SET OWNER = 'ROOM', K_OWNER = " + key_literal("ROOM") + " WHERE OWNER = 'INS'",
       "set 1: ATTACH record 2 (attachment 2 \"Küche-Beleg, \"kept\".txt\"): names no kind of owner: OWNER \"ROOM\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(dir_.path());
    // Every case starts from an emptied folder and a new inventory; damage left by the case before
    // would add lines of its own.
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    test::write_stand_in_ports(dir_.path());
    test::write_fixture_inventory();
    sql(c.statement);
    std::string said;
    EXPECT_EQ(check(&said), 1);
    // The summary line is cut off, and the rest must match in full, so an extra problem fails the
    // case as surely as a missing one.
    EXPECT_EQ(said.substr(0, said.rfind("inv check:")), c.said);
  }
}

TEST_F(Check, AFindIndexOutOfStepIsReportedAndRepairMakesItAgain) {
  // Changed behind the index's back, as with sqlite3.
  sql("DATA/SET00001.db", "UPDATE INVEN SET SERIAL = 'SN-77' WHERE RECNO = 1");
  // The first set keeps its index with one stale record, while the second loses the entry for a
  // whole file. The two are different messages, and together they make the two problems counted
  // below.
  sql("DATA/SET00002.db", "DELETE FROM FIND_FILES WHERE LABEL = 'INVEN'");
  std::string said;
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 1) << said;
  EXPECT_NE(said.find("DATA/SET00001.db: INVEN: 1 record not in the find index as they stand (the first: record 1; "
                      "inv check --repair makes the index again)\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("DATA/SET00002.db: INVEN: the find index does not hold this file (inv check --repair makes it)\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(": 2 problems\n"), std::string::npos) << said;

  EXPECT_EQ(check_in(dir_.path(), {"--repair"}, &said), 0) << said;
  EXPECT_NE(said.find("DATA/SET00001.db: the find index made again from every record\n"), std::string::npos) << said;
  // A run without `--repair` must also pass, which shows that the new index was written to the
  // databases.
  EXPECT_EQ(check_in(dir_.path(), {}, &said), 0) << said;
}

}  // namespace
}  // namespace inv::shell
