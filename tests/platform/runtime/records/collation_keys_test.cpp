// String keys in collation order (case aside, accents beside their letters),
// and databases whose key columns were made otherwise: by the upper-casing
// rule of earlier versions, or by another collator version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/rebuild_progress.h"
#include "platform/runtime/records/whole_database.h"
#include "platform/runtime/text/sort_key.h"
#include "support/harness.h"
#include "support/plain_sql.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::KeyValue;
using rt::RecordFile;
namespace ec = rt::error_code;

// plain_sql gives back the error text, so "" is success. A failing statement is reported with its
// SQL, and the test goes on.
void exec(const std::string& path, const std::string& sql) { EXPECT_EQ(plain_sql(path, sql), "") << sql; }

// A key column's bytes as SQL: a BLOB in SQLite, a bytea on the server.
std::string bytes_literal(const std::string& hex) { return on_test_server() ? "'\\x" + hex + "'::bytea" : "x'" + hex + "'"; }

// The check's own failure and its findings come apart: the code stays 0 when problems are found,
// and each finding arrives as one line.
std::vector<std::string> problems_of(const std::string& path) {
  std::vector<std::string> lines;
  rt::Failure f = rt::key_column_problems(path, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(f.code, 0) << f.detail;
  return lines;
}

// What the record service reports of its own work, as it reported it.
struct Reports {
  // Repeated calls with the same text, as progress moves on, are folded into one entry. A text
  // that comes back after another is listed again.
  std::vector<std::string> what;
  // Counts the calls with a negative n, which mark the end of a piece of work.
  int ends = 0;
  // The callback holds this object's address, so a Reports must stay where it was made and must
  // exist before the open it is to watch.
  Reports() {
    rt::set_rebuild_progress([this](const std::string& w, int64_t n, int64_t) {
      if (n < 0)
        ++ends;
      else if (what.empty() || what.back() != w)
        what.push_back(w);
    });
  }
  // Takes the callback away before the object it points to is gone.
  ~Reports() { rt::set_rebuild_progress({}); }
  // Compares beginnings only, so "Making keys of INVEN" also matches a longer text that starts
  // that way.
  bool saw(const std::string& w) const {
    for (const std::string& x : what)
      if (x.starts_with(w)) return true;
    return false;
  }
};

// Members are destroyed last to first: the file goes before the record buffer it points to, and
// the directory goes last.
class Rooms : public ::testing::Test {
 protected:
  TempDir dir;
  Room room;
  RecordFile file{room_def(), &room, [] { return std::string("DATA\\ROOMS"); }};
  rt::Key by_room = key(room_def(), "BY_ROOM");

  void SetUp() override {
    file.open_or_create();
    ASSERT_EQ(file.error(), 0) << file.error_text();
  }
  // The buffer is cleared first so that nothing of the record before is carried along. The error
  // is returned, not checked, because some callers expect a refusal.
  int add(const char* name) {
    file.clear();
    room.ROOM = name;
    file.add();
    return file.error();
  }
  // Reads forward in key order until next sets an error. The end of the file is such an error, so
  // a read that fails midway shows up as a list too short.
  std::vector<std::string> walk() {
    std::vector<std::string> names;
    file.set_start(by_room);
    for (file.next(); file.error() == 0; file.next()) names.push_back(room.ROOM.clip());
    return names;
  }
};

TEST_F(Rooms, AccentedLettersSortBesideThePlainOnesAndCaseMakesNoOtherKey) {
  for (const char* name : {"Zebra", "Kuchen", "Küche", "Eclairs", "éclair", "apple", "Kuche", "eclair"})
    ASSERT_EQ(add(name), 0) << name;
  // Letters are compared first over the whole name, and the accent decides only between equal
  // letters. So Küche stands after Kuche but before Kuchen, whose letters run on with an n; in the
  // same way éclair comes before Eclairs.
  const std::vector<std::string> order{"apple", "eclair", "éclair", "Eclairs",
                                       "Kuche", "Küche", "Kuchen", "Zebra"};
  EXPECT_EQ(walk(), order);

  // The unique key refuses a name that differs from one there only in case.
  EXPECT_EQ(add("KUCHE"), ec::DUPLICATE_KEY);
  // Küche was accepted beside Kuche, so an accent does make another key. KÜCHE is refused because
  // of Küche, from which it differs only in case.
  EXPECT_EQ(add("KÜCHE"), ec::DUPLICATE_KEY);
  // Trailing blanks do not count in the key.
  EXPECT_EQ(add("ZEBRA  "), ec::DUPLICATE_KEY);
  // duplicate() asks about the buffer without adding it. The walk after it shows that the refused
  // adds left no record behind.
  file.clear();
  room.ROOM = "APPLE";
  EXPECT_TRUE(file.duplicate());
  EXPECT_EQ(walk(), order);

  // In memory the values compare, and sort as bytes, as the index orders them.
  std::vector<KeyValue> values;
  file.set_start(by_room);
  for (file.next(); file.error() == 0; file.next()) values.push_back(file.key_value(by_room));
  std::string a, b;
  // Each neighbouring pair is checked twice: by compare, and by the sortable bytes. std::string
  // compares its characters as unsigned bytes, so bytes of 80 hex and above sort high.
  for (std::size_t i = 1; i < values.size(); ++i) {
    EXPECT_EQ(file.compare(by_room, values[i - 1], values[i]), -1) << order[i];
    rt::sortable_into(a, values[i - 1]);
    rt::sortable_into(b, values[i]);
    EXPECT_LT(a, b) << order[i];
  }
  // values[5] is Küche, counted from 0 in the order above. Other case and trailing blanks still
  // compare as equal.
  EXPECT_EQ(file.compare(by_room, values[5], KeyValue{{std::string("kÜCHE  ")}}), 0);
}

TEST_F(Rooms, ATypedStartPositionsAtTheFirstNameNotBelowIt) {
  for (const char* name : {"Kuchen", "Küche", "Kuche", "Attic", "Zebra"}) ASSERT_EQ(add(name), 0);
  struct Case {
    const char* typed;
    const char* lands;
  };
  // The K names stand as Kuche, Küche, Kuchen. "KÜ" lands on Kuche all the same, because its
  // letters ku are shorter than kuche and the accent is not reached. "kuchen" lands on its own
  // record, so the start is inclusive; "l" passes every K and reaches Zebra.
  for (const Case& c : {Case{"ku", "Kuche"}, Case{"KÜ", "Kuche"}, Case{"kuchen", "Kuchen"}, Case{"l", "Zebra"},
                        Case{"", "Attic"}}) {
    file.set(by_room, KeyValue{{std::string(c.typed)}});
    file.next();
    EXPECT_EQ(room.ROOM.clip(), c.lands) << c.typed;
  }
  // Cleared to its highest value, the buffer stands after every name.
  file.clear(rt::ClearMode::Highest);
  // Without a value, set takes the key from the record buffer, here the highest one, and previous
  // then gives the last record.
  file.set(by_room);
  file.previous();
  EXPECT_EQ(room.ROOM.clip(), "Zebra");
}

// An inventory's database as earlier versions wrote it: key columns
// upper-cased as code page 437, indexes of duplicate keys carrying every
// column, no facts table. Written here by hand, statement for statement.
const char* const EARLIER_DATABASE = R"(
PRAGMA application_id = 1768846897;
CREATE TABLE "INVEN" (RECNO INTEGER PRIMARY KEY AUTOINCREMENT, "RP" INTEGER NOT NULL DEFAULT 0,
  "TYPE" TEXT NOT NULL DEFAULT '', "INVID" INTEGER NOT NULL DEFAULT 0, "COST" REAL NOT NULL DEFAULT 0,
  "DESCRIP_A" TEXT NOT NULL DEFAULT '', "DESCRIP_B" TEXT NOT NULL DEFAULT '', "ROOM" TEXT NOT NULL DEFAULT '',
  "INS_SYSID" INTEGER NOT NULL DEFAULT 0, "QTY" INTEGER NOT NULL DEFAULT 0, "FLAG" INTEGER NOT NULL DEFAULT 0,
  "AMOUNT" REAL NOT NULL DEFAULT 0, "K_ROOM" BLOB NOT NULL DEFAULT x'', "K_DESCRIP_A" BLOB NOT NULL DEFAULT x'',
  "K_TYPE" BLOB NOT NULL DEFAULT x'');
CREATE INDEX IF NOT EXISTS "INVEN.BY_LOCATION" ON "INVEN" ("K_ROOM", "K_DESCRIP_A", "RP", "TYPE", "INVID", "COST",
  "DESCRIP_A", "DESCRIP_B", "ROOM", "INS_SYSID", "QTY", "FLAG", "AMOUNT", "K_TYPE")
  WHERE ("K_ROOM" <> x'' OR "K_DESCRIP_A" <> x'');
CREATE INDEX IF NOT EXISTS "INVEN.KINS_SYSID" ON "INVEN" ("INS_SYSID", "RP", "TYPE", "INVID", "COST", "DESCRIP_A",
  "DESCRIP_B", "ROOM", "INS_SYSID", "QTY", "FLAG", "AMOUNT", "K_ROOM", "K_DESCRIP_A", "K_TYPE")
  WHERE ("INS_SYSID" <> 0);
CREATE UNIQUE INDEX IF NOT EXISTS "INVEN.KINVID" ON "INVEN" ("INVID") WHERE ("INVID" <> 0);
CREATE INDEX IF NOT EXISTS "INVEN.BY_TYPE" ON "INVEN" ("K_TYPE", "K_DESCRIP_A", "RP", "TYPE", "INVID", "COST",
  "DESCRIP_A", "DESCRIP_B", "ROOM", "INS_SYSID", "QTY", "FLAG", "AMOUNT", "K_ROOM")
  WHERE ("K_TYPE" <> x'' OR "K_DESCRIP_A" <> x'');
INSERT INTO INVEN (RECNO, RP, TYPE, INVID, COST, DESCRIP_A, ROOM, QTY, K_ROOM, K_DESCRIP_A, K_TYPE) VALUES
  (1, 1, 'Chair', 1, 12.5, 'Zebra', 'Kuchen', 1, CAST('KUCHEN' AS BLOB), CAST('ZEBRA' AS BLOB), CAST('CHAIR' AS BLOB)),
  (2, 2, 'Chair', 2, 3, 'lamp', 'K' || char(252) || 'che', 2, x'4B9A434845', CAST('LAMP' AS BLOB), CAST('CHAIR' AS BLOB)),
  (3, 3, 'Table', 3, 0, 'Desk', 'Kuche', 1, CAST('KUCHE' AS BLOB), CAST('DESK' AS BLOB), CAST('TABLE' AS BLOB)),
  (4, 4, 'Table', 4, 0, 'Anvil', 'Zoo', 1, CAST('ZOO' AS BLOB), CAST('ANVIL' AS BLOB), CAST('TABLE' AS BLOB));
)";

// There is no SetUp here: one test needs the database written by hand before the first open, the
// other lets the file create it.
class EarlierDatabase : public ::testing::Test {
 protected:
  TempDir dir;
  Item item;
  RecordFile file{item_def(), &item, [] { return std::string("DATA\\INV00001"); }};
  rt::Key by_location = key(item_def(), "BY_LOCATION");

  std::vector<int32_t> by_location_ids() {
    std::vector<int32_t> ids;
    file.set_start(by_location);
    for (file.next(); file.error() == 0; file.next()) ids.push_back(item.INVID);
    return ids;
  }
  // Reads the stored columns by SQL and leaves out the K_ columns, which are meant to change when
  // the keys are made again.
  std::vector<std::vector<std::string>> records() {
    return query(file.path(), "SELECT RECNO, TYPE, INVID, COST, DESCRIP_A, ROOM, QTY FROM INVEN ORDER BY RECNO");
  }
  std::vector<std::string> index_columns(const char* index) {
    std::vector<std::string> out;
    for (const auto& row : query(file.path(), std::string("SELECT name FROM pragma_index_info('") + index + "')"))
      out.push_back(row[0]);
    return out;
  }
};

TEST_F(EarlierDatabase, OpensWithItsKeysMadeAgainItsIndexesNarrowAndItsRecordsAsTheyWere) {
  // The database is written before the record file opens anything, so its directory has to be made
  // first.
  std::filesystem::create_directories("DATA");
  exec(file.path(), EARLIER_DATABASE);
  const auto before = records();
  ASSERT_EQ(before.size(), 4u);
  // Unopened, the check says in one line that the keys are of an earlier kind.
  const auto told = problems_of(file.path());
  // One line for the whole database, not one for each of the four records.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("the program makes them again when it opens the database"), std::string::npos) << told[0];

  Reports reports;
  file.open();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_TRUE(reports.saw("Making keys of INVEN"));
  EXPECT_TRUE(reports.saw("Building INVEN.BY_LOCATION"));
  EXPECT_GE(reports.ends, 1);

  // Kuche, Küche, Kuchen, Zoo: the upper-cased keys had put Küche last.
  EXPECT_EQ(by_location_ids(), (std::vector<int32_t>{3, 2, 1, 4}));
  EXPECT_EQ(records(), before);
  // Of the fourteen columns the hand-written index carried, the two keys and RP stay.
  EXPECT_EQ(index_columns("INVEN.BY_LOCATION"), (std::vector<std::string>{"K_ROOM", "K_DESCRIP_A", "RP"}));
  EXPECT_EQ(index_columns("INVEN.KINS_SYSID"), (std::vector<std::string>{"INS_SYSID", "RP"}));
  // The hand-written database had no such table. The open adds it, with the version its keys were
  // made by.
  EXPECT_EQ(query(file.path(), "SELECT VALUE FROM DATABASE_FACTS")[0][0], rt::text::sort_key_version());
  EXPECT_TRUE(problems_of(file.path()).empty());

  // The next open finds nothing to do.
  file.close();
  // Watches the second open only; no text at all may be reported, or the keys would be made again
  // at every open.
  Reports again;
  file.open();
  ASSERT_EQ(file.error(), 0);
  EXPECT_TRUE(again.what.empty());
}

TEST_F(EarlierDatabase, KeysOfAnotherCollatorVersionAreMadeAgainAtOpenOrByRepair) {
  file.open_or_create();
  // The ids run against the name order, Kuchen 1 and Küche 2, so the expected 2, 1 at the end
  // cannot come from the order of adding.
  for (int id : {1, 2}) {
    file.clear();
    item.INVID = id;
    item.ROOM = id == 1 ? "Kuchen" : "Küche";
    file.add();
  }
  file.close();
  // As another ICU would have left it: its own version, keys unlike ours.
  exec(file.path(), "UPDATE \"DATABASE_FACTS\" SET \"VALUE\" = 'icu-root-secondary 0.0.0.0'; UPDATE \"INVEN\" SET \"K_ROOM\" = " +
                        bytes_literal("01"));
  ASSERT_EQ(problems_of(file.path()).size(), 1u);

  // Counts records: both had their K_ROOM overwritten with 01. The repair works on the path while
  // the file is closed.
  int64_t repaired = 0;
  ASSERT_EQ(rt::repair_key_columns(file.path(), repaired).code, 0);
  EXPECT_EQ(repaired, 2);
  EXPECT_TRUE(problems_of(file.path()).empty());

  // Spoils version and keys a second time, since the repair has mended them and the open must now
  // do the same work by itself.
  exec(file.path(), "UPDATE \"DATABASE_FACTS\" SET \"VALUE\" = 'icu-root-secondary 0.0.0.0'; UPDATE \"INVEN\" SET \"K_ROOM\" = " +
                        bytes_literal("01"));
  Reports reports;
  file.open();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_TRUE(reports.saw("Making keys of INVEN"));
  EXPECT_EQ(by_location_ids(), (std::vector<int32_t>{2, 1}));
  EXPECT_TRUE(problems_of(file.path()).empty());
}

}  // namespace
}  // namespace inv::test
