// The find index kept by the write rules: every add, rewrite and delete of
// an indexed file changes its entry in the same transaction; an index made
// later holds what is there; a check names what it lacks; the user's text
// never becomes query syntax.
#include "platform/runtime/records/find_index.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/runtime/records/find_text.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/whole_database.h"
#include "support/harness.h"
#include "support/plain_sql.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::RecordFile;

// The item layout of test_layouts.h with its description, location and
// type indexed as file 1, and the note layout as file 2.
rt::FileDef indexed(rt::FileDef def, int number, std::vector<rt::FindPart> parts) {
  // def is a copy, so the shared layout stays without a find index; one test uses that plain
  // layout on the same table.
  def.find = {number, std::move(parts)};
  return def;
}
// Static, because files() hands out its address. The number 1 goes into the order of every entry
// and must agree with item_at.
const rt::FileDef& found_items() {
  static const rt::FileDef d = indexed(item_def(), 1, {{-1, 0}, {5, -1}, {0, -1}});
  return d;
}
const rt::FileDef& found_notes() {
  static const rt::FileDef d = indexed(note_def(), 2, {{2, -1}});
  return d;
}

std::string items() { return "DATA\\INV00001"; }
std::string notes() { return "DATA\\NOT00001"; }
// Ignores the name it is given: items and notes go into one database, and the find index lies
// beside them there.
std::string the_set(const std::string&) { return "DATA\\SET00001"; }
// The path of the database that the_set names; the two must be changed together.
constexpr const char* DATABASE = "DATA/SET00001.db";

// Writes past the record service, so the find index learns nothing of the change.
void exec(const std::string& sql) { EXPECT_EQ(plain_sql(DATABASE, sql), ""); }

class FindIndexTest : public ::testing::Test {
 protected:
  TempDir dir;
  Item item;
  Note note;
  // Both files share their buffers with files() below, so a test fetches a record with get before
  // it rewrites it.
  RecordFile item_file{found_items(), &item, items, the_set};
  RecordFile note_file{found_notes(), &note, notes, the_set};

  // Splits the description after 8 bytes: "Writing desk, oak" becomes "Writing " and "desk, oak".
  // The pointer returned is what item_at turns into an index order.
  int32_t add_item(int id, const std::string& description, const std::string& room, const std::string& type = "Chair") {
    item_file.clear();
    item.INVID = id;
    item.DESCRIP_A = description.substr(0, 8);
    item.DESCRIP_B = description.size() > 8 ? description.substr(8) : "";
    item.ROOM = room;
    item.TYPE = type;
    item_file.add();
    EXPECT_EQ(item_file.error(), 0) << item_file.error_text();
    return item_file.pointer();
  }

  // Opened afresh for each call, so that every look at the index starts from what the database
  // holds, not from an earlier handle.
  std::unique_ptr<rt::FindIndex> index() {
    rt::Failure f;
    auto i = rt::open_find_index(DATABASE, f);
    EXPECT_TRUE(i) << f.detail;
    return i;
  }

  // The orders of the candidates for the terms (folded here), in index order.
  std::vector<int64_t> found(std::vector<std::string> terms) {
    // Terms must be folded as the indexed text is; that is how KUCHE finds Küche.
    for (std::string& t : terms) t = rt::find_folded(t);
    std::vector<rt::FindCandidate> c;
    // From order 0 forward, at most 100 candidates.
    rt::Failure f = index()->candidates(terms, 0, true, 100, c);
    EXPECT_EQ(f.code, 0) << f.detail;
    std::vector<int64_t> out;
    for (const auto& x : c) out.push_back(x.order);
    return out;
  }

  std::vector<rt::FindFile> files() { return {{&found_items(), &item}, {&found_notes(), &note}}; }

  // Finding problems is no failure: the code stays 0 and the lines tell what is wrong.
  std::vector<std::string> problems() {
    std::vector<std::string> out;
    rt::Failure f = index()->problems(files(), [&](const std::string& p) { out.push_back(p); });
    EXPECT_EQ(f.code, 0) << f.detail;
    return out;
  }
};

// The 1 is the file number given in found_items.
int64_t item_at(int32_t pointer) { return rt::find_order(1, pointer); }

TEST_F(FindIndexTest, AddsRewritesAndDeletesKeepTheIndex) {
  item_file.open_or_create();
  note_file.open_or_create();
  int32_t desk = add_item(1, "Writing desk, oak", "Study");
  int32_t lamp = add_item(2, "Lamp", "Küche");
  EXPECT_EQ(found({"oak"}), (std::vector<int64_t>{item_at(desk)})) << "across the description's two fields";
  EXPECT_EQ(found({"KUCHE"}), (std::vector<int64_t>{item_at(lamp)}));
  EXPECT_EQ(found({"chair"}), (std::vector<int64_t>{item_at(desk), item_at(lamp)}));
  // Every term must match: both items are chairs, but only the desk is in the study.
  EXPECT_EQ(found({"chair", "study"}), (std::vector<int64_t>{item_at(desk)}));

  item_file.get(lamp);
  item.ROOM = "Attic";
  item_file.put();
  ASSERT_EQ(item_file.error(), 0) << item_file.error_text();
  EXPECT_TRUE(found({"kuche"}).empty()) << "the old text is taken out";
  EXPECT_EQ(found({"attic"}), (std::vector<int64_t>{item_at(lamp)}));

  note.FILE = "INVEN";
  note.SYSID = 1;
  note.NOTES = "Bought at the flea market";
  note_file.add();
  // A term may hold a blank and is then looked up as one piece of text. The 2 is the file number
  // of the notes.
  EXPECT_EQ(found({"flea market"}), (std::vector<int64_t>{rt::find_order(2, note_file.pointer())}));

  item_file.get(desk);
  item_file.del();
  EXPECT_TRUE(found({"oak"}).empty());
  // The message is evaluated only when the check fails, so problems()[0] is not reached on an
  // empty list.
  EXPECT_TRUE(problems().empty()) << problems()[0];
  // A rewrite that leaves the indexed text alone, and one that changes nothing.
  item_file.get(lamp);
  // COST is not among the indexed parts. The second put writes the record just as it stands.
  item.COST = 12.5;
  item_file.put();
  item_file.put();
  EXPECT_TRUE(problems().empty());
}

TEST_F(FindIndexTest, AWriteRolledBackTakesItsEntryWithIt) {
  item_file.open_or_create();
  {
    // The add succeeds inside the transaction. Leaving the block without commit takes back the
    // record and its index entry together.
    rt::Transaction t;
    add_item(1, "Piano", "Hall");
  }
  EXPECT_TRUE(found({"piano"}).empty());
  EXPECT_TRUE(problems().empty());
}

TEST_F(FindIndexTest, AnIndexMadeLaterHoldsWhatIsThereAndStopsKeepingNothing) {
  // Made by a program without the index: the table has no entry there.
  {
    // Has its own buffer and the layout without a find part, but the same table and database as
    // item_file.
    Item plain;
    RecordFile old_file(item_def(), &plain, items, the_set);
    old_file.open_or_create();
    for (int id = 1; id <= 3; ++id) {
      old_file.clear();
      plain.INVID = id;
      plain.DESCRIP_A = "Vase " + std::to_string(id);
      old_file.add();
    }
  }
  // The tables that hold the index differ between SQLite and the server, hence IF EXISTS for each.
  exec("DROP TABLE IF EXISTS \"FIND\"; DROP TABLE IF EXISTS \"FIND_DOCS\"; DROP TABLE IF EXISTS \"FIND_FILES\"");
  item_file.open();
  ASSERT_EQ(item_file.error(), 0);
  // Set to the opposite of what is expected, so the false must come from the call.
  bool current = true;
  ASSERT_EQ(index()->current(files(), current).code, 0);
  EXPECT_FALSE(current);
  EXPECT_EQ(problems().size(), 1u);
  // A write before the index is made leaves it alone.
  add_item(4, "Vase 4", "Hall");
  EXPECT_TRUE(found({"vase"}).empty());

  int64_t seen = 0;
  // Returning false stops the work, here once n reaches 2. The total m is 4: three vases of the
  // plain file and the one added since.
  auto stop = [&](int64_t n, int64_t m) {
    seen = m;
    return n < 2;
  };
  EXPECT_EQ(index()->make(files(), false, stop).code, rt::WORK_STOPPED);
  EXPECT_EQ(seen, 4);
  EXPECT_TRUE(found({"vase"}).empty()) << "a stopped make keeps nothing";

  ASSERT_EQ(index()->make(files(), false, {}).code, 0);
  // Vase 4, written while there was no index, is picked up as well.
  EXPECT_EQ(found({"vase"}).size(), 4u);
  ASSERT_EQ(index()->current(files(), current).code, 0);
  EXPECT_TRUE(current);
  EXPECT_TRUE(problems().empty());
  add_item(5, "Vase 5", "Hall");
  EXPECT_EQ(found({"vase"}).size(), 5u) << "kept from now on";
}

TEST_F(FindIndexTest, ACheckNamesRecordsChangedBehindItsBackAndAMakeAgainMendsThem) {
  item_file.open_or_create();
  add_item(1, "Mirror", "Hall");
  int32_t clock = add_item(2, "Clock", "Hall");
  item_file.close();
  // The entry still holds the text with Hall, so record and index no longer agree.
  exec("UPDATE \"INVEN\" SET \"ROOM\" = 'Cellar' WHERE \"RECNO\" = " + std::to_string(clock));
  // An entry of a record the file does not have: the server's index keeps
  // the text beside the hash.
  exec(on_test_server() ? "INSERT INTO \"FIND\" (\"ID\", \"TEXT\", \"HASH\") VALUES (" + std::to_string(item_at(99)) + ", '', 1)"
                        : "INSERT INTO FIND_DOCS(ID, HASH) VALUES (" + std::to_string(item_at(99)) + ", 1)");
  std::vector<std::string> p = problems();
  // One line for the record whose text differs from its entry, then one for the entry without a
  // record.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NE(p[0].find("INVEN: 1 record not in the find index as they stand (the first: record " +
                      std::to_string(clock)),
            std::string::npos)
      << p[0];
  EXPECT_NE(p[1].find("record 99"), std::string::npos) << p[1];
  // The check only reports; the new text cannot be found until the index is made again.
  EXPECT_TRUE(found({"cellar"}).empty());

  item_file.open();
  ASSERT_EQ(index()->make(files(), true, {}).code, 0);
  EXPECT_TRUE(problems().empty());
  EXPECT_EQ(found({"cellar"}), (std::vector<int64_t>{item_at(clock)}));
}

TEST_F(FindIndexTest, QueryTextIsNeverQuerySyntax) {
  item_file.open_or_create();
  add_item(1, "Box \"A\" OR NEAR(x)", "Hall");
  add_item(2, "Other thing", "Hall");
  // Quotes, operators, a prefix star, a start mark, a column filter and the end of an SQL
  // statement. Here it matters only that none of them causes an error.
  for (const char* hostile : {"\" OR \"hall", "NEAR(", "x)*", "a\"b", "'; DROP TABLE INVEN; --", "^hal", "{TEXT}:box"}) {
    std::vector<rt::FindCandidate> c;
    rt::Failure f = index()->candidates({rt::find_folded(hostile)}, 0, true, 100, c);
    EXPECT_EQ(f.code, 0) << hostile << ": " << f.detail;
  }
  EXPECT_EQ(found({"\"a\" or near(x)"}).size(), 1u);
  // Read as syntax, the OR would have found both items, as both are in the Hall. Read as text, it
  // stands in neither.
  EXPECT_EQ(found({"\" OR \"hall"}).size(), 0u);
  item_file.set_start(key(found_items(), "KINVID"));
  item_file.next();
  EXPECT_EQ(item_file.error(), 0) << "the table is still there";
}

TEST_F(FindIndexTest, ShortTermsAndWaysThroughTheOrder) {
  item_file.open_or_create();
  std::vector<int32_t> lamps;
  for (int id = 1; id <= 5; ++id) lamps.push_back(add_item(id, "Lamp " + std::to_string(id), "Hall"));
  EXPECT_EQ(index()->shortest_term(), 3);
  // Two characters against the shortest length of 3: the answer is empty, without an error.
  EXPECT_TRUE(found({"la"}).empty()) << "too short to look up";
  std::vector<rt::FindCandidate> c;
  // Backward from the third lamp: the second, then the first, nearest first. The starting order
  // itself is left out.
  ASSERT_EQ(index()->candidates({"lamp"}, item_at(lamps[2]), false, 10, c).code, 0);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].order, item_at(lamps[1]));
  EXPECT_EQ(c[1].order, item_at(lamps[0]));
  // Forward with a limit of 1 gives the fourth lamp alone. The list held two before, so candidates
  // replaces what was in it.
  ASSERT_EQ(index()->candidates({"lamp"}, item_at(lamps[2]), true, 1, c).code, 0);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].order, item_at(lamps[3]));
}

// On the server a term is looked up in a GIN index of the text's trigrams.
TEST_F(FindIndexTest, OnTheServerATermIsLookedUpInTheTrigramIndex) {
  // SQLite has neither pg_indexes nor GIN, so there is nothing to look at without the server.
  if (!on_test_server()) GTEST_SKIP() << "runs against the test run's server (OnServer.test_records)";
  item_file.open_or_create();
  add_item(1, "Writing desk, oak", "Study");
  ASSERT_FALSE(found({"oak"}).empty());
  const auto index = plain_rows(DATABASE, "SELECT indexdef FROM pg_indexes WHERE indexname = 'FIND.TEXT'");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_NE(index[0][0].find("USING gin (\"TEXT\" public.gin_trgm_ops)"), std::string::npos) << index[0][0];
  // Whatever the planner makes of so few rows, the index serves the lookup.
  const auto plan = plain_rows(DATABASE, "SET enable_seqscan = off; EXPLAIN SELECT \"ID\" FROM \"FIND\" WHERE "
                                         "\"TEXT\" LIKE '%desk%' AND \"TEXT\" LIKE '%oak%'");
  // The plan comes as one row for each line, joined here so that it can be searched and shown
  // whole.
  std::string text;
  for (const auto& row : plan) text += row.at(0) + "\n";
  EXPECT_NE(text.find("Bitmap Index Scan on \"FIND.TEXT\""), std::string::npos) << text;
}

TEST_F(FindIndexTest, AFileRemovedAndMadeAgainIsIndexedAfreshWhenTheIndexIsMade) {
  item_file.open_or_create();
  note_file.open_or_create();
  add_item(1, "Harp", "Hall");
  note.FILE = "INVEN";
  note.SYSID = 1;
  note.NOTES = "Tuned in spring";
  note_file.add();
  // Removing the file leaves its entries in the index, which is why current says false below even
  // though the new note was added in the usual way.
  note_file.remove();
  EXPECT_EQ(note_file.error(), 0) << note_file.error_text();
  note_file.open_or_create();
  note_file.clear();
  note.FILE = "INVEN";
  note.SYSID = 1;
  note.NOTES = "Strings replaced";
  note_file.add();
  bool current = true;
  ASSERT_EQ(index()->current(files(), current).code, 0);
  EXPECT_FALSE(current) << "the entries of the file removed are still in the index";
  ASSERT_EQ(index()->make(files(), false, {}).code, 0);
  // The make drops the text of the removed file and keeps that of the new one.
  EXPECT_TRUE(found({"tuned"}).empty());
  EXPECT_EQ(found({"strings"}).size(), 1u);
  EXPECT_TRUE(problems().empty());
}

TEST_F(FindIndexTest, TheIndexIsNoFileToTheToolsThatCountTables) {
  item_file.open_or_create();
  add_item(1, "Rug", "Hall");
  rt::Failure f;
  std::map<std::string, int64_t> rows = rt::table_rows(DATABASE, f);
  ASSERT_EQ(f.code, 0) << f.detail;
  // The whole map is compared, so a table of the index counted as a file would show up here. The
  // note file was not opened, so INVEN stands alone.
  EXPECT_EQ(rows, (std::map<std::string, int64_t>{{"INVEN", 1}}));
  std::vector<std::string> wrong;
  EXPECT_EQ(rt::key_column_problems(DATABASE, [&](const std::string& p) { wrong.push_back(p); }).code, 0);
  EXPECT_TRUE(wrong.empty());
}

}  // namespace
}  // namespace inv::test
