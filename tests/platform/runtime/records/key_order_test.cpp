// Key order, uniqueness, blank keys and positioning in both directions.
#include <gtest/gtest.h>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/text/sort_key.h"
#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::KeyValue;
using rt::RecordFile;
namespace ec = rt::error_code;

// Declaration order matters here: file is given the address of item, and members are destroyed in
// reverse, so the file goes before the buffer it points to and before the temporary folder.
class ItemFile : public ::testing::Test {
 protected:
  TempDir dir;
  Item item;
  RecordFile file{item_def(), &item, [] { return std::string("DATA\\INV00001"); }};
  rt::Key by_location = key(item_def(), "BY_LOCATION");
  rt::Key kinvid = key(item_def(), "KINVID");
  rt::Key kins = key(item_def(), "KINS_SYSID");

  void SetUp() override {
    file.open_or_create();
    // A fatal failure in SetUp() keeps the test body from running, so no test works on a file that
    // did not open.
    ASSERT_EQ(file.error(), 0) << file.error_text();
  }
  // Adds one record through the shared buffer and returns its record pointer. The buffer is
  // cleared first, so nothing from the record read before leaks into the new one; afterwards it
  // holds the added record.
  int32_t add(int32_t id, std::string_view room, std::string_view descrip, int32_t policy = 0) {
    file.clear();
    item.INVID = id;
    item.ROOM = room;
    // The description is spread over two fields, the first 8 characters and the rest: "Chair,
    // pine" becomes "Chair, p" and "ine". A text of 8 characters or fewer leaves the second field
    // empty.
    item.DESCRIP_A = descrip.substr(0, std::min<std::size_t>(8, descrip.size()));
    item.DESCRIP_B = descrip.size() > 8 ? descrip.substr(8) : "";
    item.INS_SYSID = policy;
    file.add();
    EXPECT_EQ(file.error(), 0) << file.error_text();
    return file.pointer();
  }
  // Every record of a key read with next(), as INVID.
  std::vector<int32_t> forward(const rt::Key& k) {
    std::vector<int32_t> ids;
    // The walk reads into item, so whatever a test had put in the buffer is gone afterwards.
    file.set_start(k);
    for (file.next(); file.error() == 0; file.next()) ids.push_back(item.INVID);
    // The loop stops at any error. This check tells the normal end of the key from a read that
    // failed halfway.
    EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
    return ids;
  }
  // The same walk from the other end; set_end() places the position after the last record, so the
  // first previous() returns that one.
  std::vector<int32_t> backward(const rt::Key& k) {
    std::vector<int32_t> ids;
    file.set_end(k);
    for (file.previous(); file.error() == 0; file.previous()) ids.push_back(item.INVID);
    return ids;
  }
};

TEST_F(ItemFile, StringsCompareWithoutCaseOrTrailingBlanksAndBlankKeysAreLeftOut) {
  add(1, "Dining", "Table");
  add(2, "Den", "Sofa");
  add(3, "den", "armchair");
  add(4, "", "");  // no location, no description: not in BY_LOCATION
  add(5, "", "Lamp");
  add(6, "Den_", "Rug");  // punctuation comes before the letters
  add(7, "DENZ", "Rug");
  EXPECT_EQ(forward(by_location), (std::vector<int32_t>{5, 3, 2, 6, 7, 1}));
  EXPECT_EQ(backward(by_location), (std::vector<int32_t>{1, 7, 6, 2, 3, 5}));

  item.INVID = 4;
  file.get(kinvid);
  EXPECT_EQ(file.error(), 0);
  EXPECT_TRUE(item.ROOM.blank());
  EXPECT_EQ(forward(kins), std::vector<int32_t>{});  // no policies: all left out
}

TEST_F(ItemFile, DuplicateKeysKeepRecordPointerOrderAndUniqueKeysRefuse) {
  int32_t oak = add(10, "Kitchen", "Chair, oak");
  int32_t pine = add(11, "KITCHEN", "Chair, pine");
  EXPECT_LT(oak, pine);
  // Both locations fold to KITCHEN, so the description decides: "CHAIR, O" comes before "CHAIR,
  // P".
  EXPECT_EQ(forward(by_location), (std::vector<int32_t>{10, 11}));

  file.clear();
  item.INVID = 10;
  item.ROOM = "Elsewhere";
  file.add();
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  EXPECT_EQ(file.error_text(), "CREATES DUPLICATE KEY");
  // The refused add stored nothing, so the count stays at the two chairs.
  EXPECT_EQ(file.records(), 2);

  // Any number of records without an ID pass the unique ID key.
  add(0, "Hall", "Coat");
  add(0, "Hall", "Hat");
  EXPECT_EQ(file.records(), 4);

  // A change that would take another record's ID is refused and leaves the record as it was.
  item.INVID = 11;
  // Reading record 11 makes it the current one. The ID changed in the buffer next then clashes
  // with record 10, which both duplicate() and put() must notice.
  file.get(kinvid);
  item.INVID = 10;
  EXPECT_TRUE(file.duplicate());
  file.put();
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  // With its own ID back in the buffer the only holder of that value is the current record itself,
  // which does not count as a duplicate.
  item.INVID = 11;
  EXPECT_FALSE(file.duplicate());
  file.get(kinvid);
  EXPECT_EQ(file.error(), 0);
  // The rest of "Chair, pine" after its first 8 characters: the refused put left record 11 under
  // its old ID with its old text.
  EXPECT_EQ(item.DESCRIP_B.clip(), "ine");
}

TEST_F(ItemFile, AStoredKeyValueIsReadWithoutTheBufferThePointerOrThePosition) {
  int32_t chair = add(3, "kitchen", "Chair", 7);
  int32_t desk = add(2, "Den", "Desk");
  file.set_start(by_location);
  file.next();
  ASSERT_EQ(file.pointer(), desk);
  item.ROOM = "edited";
  KeyValue v = file.stored_key(chair, by_location);
  EXPECT_EQ(file.error(), 0);
  EXPECT_TRUE(v.normalised);
  EXPECT_EQ(v.parts, (std::vector<rt::KeyPart>{rt::text::sort_key("Kitchen"), rt::text::sort_key("CHAIR")}));
  EXPECT_EQ(file.stored_key(chair, kins).parts, (std::vector<rt::KeyPart>{int64_t{7}}));
  EXPECT_EQ(item.ROOM.clip(), "edited");
  EXPECT_EQ(file.pointer(), desk);
  file.stored_key(chair + 100, by_location);
  EXPECT_EQ(file.error(), ec::NOT_FOUND);
  file.next();
  EXPECT_EQ(file.pointer(), chair);
}

TEST_F(ItemFile, TaggedRecordsComeBackInTheKeysOrderAndTheFileAsItWas) {
  int32_t table = add(1, "Kitchen", "Table");
  int32_t desk = add(2, "Den", "Desk");
  int32_t chair = add(3, "kitchen", "Chair");
  int32_t desk2 = add(4, "Den", "Desk");  // equal key: after the earlier record
  int32_t gone = add(5, "Attic", "Box");
  rt::TagQueue& q = rt::tag_queue();
  // The queue is reached through a function and not owned by the fixture, so it is emptied before
  // and after use to keep tags from passing between tests.
  q.clear();
  // Tagged in neither pointer order nor key order, so the sorted results below cannot come from
  // the order of tagging.
  for (int32_t p : {table, desk2, chair, desk, gone}) q.tag(file.tag_file(), p);
  file.get(gone);
  file.del();  // a deleted record drops its tag
  EXPECT_FALSE(q.contains(file.tag_file(), gone));
  file.clear();
  item.INVID = 1;
  file.get(kinvid);
  // Places the position just before the record in the buffer, the table. The next() at the end
  // must therefore return the table itself.
  file.set(by_location);
  // DEN comes before KITCHEN, the two equal desks follow in pointer order, and CHAIR comes before
  // TABLE. By KINVID the same four come back as 1, 2, 3, 4.
  EXPECT_EQ(rt::tagged_in_key_order(file, by_location), (std::vector<int32_t>{desk, desk2, chair, table}));
  EXPECT_EQ(rt::tagged_in_key_order(file, kinvid), (std::vector<int32_t>{table, desk, chair, desk2}));
  // The walk left the record read before current and the position before it.
  EXPECT_EQ(file.pointer(), table);
  EXPECT_EQ(item.INVID, 1);
  file.next();
  EXPECT_EQ(file.pointer(), table);
  q.clear();
}

TEST_F(ItemFile, ResetAtValueAndPointerWalksDuplicatesBothWays) {
  std::vector<int32_t> rp;
  // Six records with one and the same key value, so only the record pointer tells them apart. Box
  // in the Attic and Bench on the Porch border them, giving the order 7, 1 to 6, 8.
  for (int i = 1; i <= 6; ++i) rp.push_back(add(i, "Office", "Book"));
  add(7, "Attic", "Box");
  add(8, "Porch", "Bench");
  KeyValue v{{std::string("OFFICE"), std::string("book")}};

  // The value and pointer together name record 3, and the position falls just before it: next()
  // returns 3, while previous() from the same place returns 2.
  file.reset(by_location, v, rp[2]);
  file.next();
  EXPECT_EQ(item.INVID, 3);
  file.next();
  EXPECT_EQ(item.INVID, 4);
  file.previous();  // the same record again
  EXPECT_EQ(item.INVID, 4);
  file.previous();
  EXPECT_EQ(item.INVID, 3);

  file.reset(by_location, v, rp[2]);
  file.previous();
  EXPECT_EQ(item.INVID, 2);
  // From record 2 this goes to 1, and the following call leaves the run of equal keys for record
  // 7.
  file.previous();
  file.previous();
  EXPECT_EQ(item.INVID, 7);  // Attic before Office
  file.previous();
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);

  // A value with only the first part matches every description in that location, and the position
  // falls before record 1.
  file.set(by_location, KeyValue{{std::string("office")}});  // before the first of its value
  file.next();
  EXPECT_EQ(item.INVID, 1);
  // Record 1 has been read, so skipping five passes 2 to 6 and leaves only record 8 ahead; that is
  // why at_end() is still false.
  file.skip(5);
  EXPECT_EQ(file.error(), 0);
  EXPECT_FALSE(file.at_end());
  file.next();
  EXPECT_EQ(item.INVID, 8);
  EXPECT_TRUE(file.at_end());
  EXPECT_FALSE(file.at_start());
  file.next();
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);

  // From the buffer: the highest value lands at the end, the lowest at the start.
  file.clear(rt::ClearMode::Highest);
  file.set(by_location);
  file.previous();
  EXPECT_EQ(item.INVID, 8);
  file.clear(rt::ClearMode::Lowest);
  file.set(by_location);
  EXPECT_TRUE(file.at_start());
  file.next();
  EXPECT_EQ(item.INVID, 7);
}

TEST_F(ItemFile, ReadsSurviveWritesAndReleasedStatements) {
  for (int i = 1; i <= 5; ++i) add(i, "Room", std::string("Item ") + char('0' + i));
  file.set_start(by_location);
  file.next();
  file.next();
  EXPECT_EQ(item.INVID, 2);
  // The walk has to continue from its remembered position, not from a statement that is still
  // open.
  RecordFile::release_all_reads();
  // Deleting record 2 must not lose the place in the key: the next record is 3, neither skipped
  // nor read twice.
  file.del();  // the record just read
  EXPECT_EQ(file.error(), 0);
  file.next();
  EXPECT_EQ(item.INVID, 3);
  // "ITEM 35" sorts after "ITEM 3" and before "ITEM 4". The add also changes the buffer and the
  // current pointer, yet the walk goes on from record 3.
  add(9, "Room", "Item 35");  // lands just ahead
  file.next();
  EXPECT_EQ(item.INVID, 9);
  // Turning round returns record 9 once more, the second call gives 3, and the one after that
  // gives 1 because record 2 is deleted.
  file.previous();
  file.previous();
  EXPECT_EQ(item.INVID, 3);
  file.previous();
  EXPECT_EQ(item.INVID, 1);
}

TEST_F(ItemFile, RecordPointersStayValidAndAreNeverReused) {
  int32_t a = add(1, "A", "one");
  int32_t b = add(2, "B", "two");
  file.get(b);
  // Record b has the highest pointer at this moment. That is the case in which a plain SQLite
  // rowid could be handed out again.
  file.del();
  int32_t c = add(3, "C", "three");
  EXPECT_GT(c, b);  // the deleted record's pointer is not handed out again
  file.set_start(by_location);
  file.close();
  file.open();
  // The key chosen before close() is still the file's sequence after it is opened again.
  EXPECT_EQ(file.sequence_key(), by_location.index);
  int32_t d = add(4, "D", "four");
  EXPECT_GT(d, c);
  file.get(a);
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(item.INVID, 1);
  // A failed read by pointer leaves no current record: pointer() becomes 0, and put() and del()
  // are then refused instead of touching the record read before.
  file.get(b);
  EXPECT_EQ(file.error(), ec::NOT_FOUND);
  EXPECT_EQ(file.pointer(), 0);
  file.put();
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
  file.del();
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
}


TEST_F(ItemFile, PointerOrderReachesRecordsThatNoKeyHolds) {
  int32_t a = add(0, "", "");  // blank in every key
  int32_t b = add(2, "B", "two");
  int32_t c = add(3, "C", "three");
  file.get(b);
  file.del();
  std::vector<int32_t> seen;
  // Each step asks for the next pointer above the one given. Starting from 0 reaches the first
  // record, and the gap left by b is stepped over.
  for (file.get_after(0); file.error() == 0; file.get_after(file.pointer())) seen.push_back(file.pointer());
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
  EXPECT_EQ(seen, (std::vector<int32_t>{a, c}));
  file.get_after(c);
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
  EXPECT_EQ(file.pointer(), 0) << "nothing is current after the last";
}

TEST_F(ItemFile, ARewriteOfARecordAnotherProgramChangedIsRefusedAndWritesNothing) {
  add(2, "Den", "Desk");
  int32_t p = add(1, "Kitchen", "Table, oak");
  // Another program changes the record behind the buffer's back.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         ("UPDATE INVEN SET COST = 99, QTY = 7, ROOM = 'Hall', K_ROOM = CAST('HALL' AS BLOB) "
                          "WHERE RECNO = " + std::to_string(p)).c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  // The buffer still holds the record as added; one field changes: the
  // other program's change is not overwritten.
  item.TYPE = "Furniture";
  item.AMOUNT = 2.5;
  file.put();
  EXPECT_EQ(file.error(), ec::CHANGED) << file.error_text();
  const std::string stored = "SELECT TYPE, COST, QTY, ROOM, AMOUNT FROM INVEN WHERE RECNO = " + std::to_string(p);
  EXPECT_EQ(query(file.path(), stored), (std::vector<std::vector<std::string>>{{"", "99.0", "7", "Hall", "0.0"}}));
  // Read again, the change goes on top of the other program's.
  file.get(p);
  item.TYPE = "Furniture";
  item.AMOUNT = 2.5;
  file.put();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(query(file.path(), stored),
            (std::vector<std::vector<std::string>>{{"Furniture", "99.0", "7", "Hall", "2.5"}}));
  EXPECT_EQ(forward(by_location), (std::vector<int32_t>{2, 1})) << "the location's key follows the record";
  // A rewrite that changes nothing succeeds and leaves the record as it is.
  file.get(p);
  file.put();
  EXPECT_EQ(file.error(), 0);
  file.get(p);
  EXPECT_EQ(item.TYPE.clip(), "Furniture");
  EXPECT_EQ(item.ROOM.clip(), "Hall");
}

TEST_F(ItemFile, FieldsRoundTripAndThePlainDatabaseReadsByFieldNames) {
  file.clear();
  item.INVID = 42;
  item.TYPE = "Furniture  ";
  item.ROOM = "Küche";
  item.DESCRIP_A = "cafe\u0301";  // typed with a combining accent: kept as one character
  item.COST = 1234.56;
  item.QTY = -3;
  item.FLAG = 200;
  item.AMOUNT = 0.1;
  file.add();
  Item copy = item;
  int32_t added = file.pointer();
  file.clear();
  file.get(added);
  EXPECT_EQ(item.TYPE, copy.TYPE);
  EXPECT_EQ(item.ROOM, copy.ROOM);
  EXPECT_EQ(item.DESCRIP_A, copy.DESCRIP_A);
  EXPECT_EQ(item.COST.scaled, 123456);
  EXPECT_EQ(item.QTY, -3);
  EXPECT_EQ(item.FLAG, 200);
  EXPECT_EQ(item.AMOUNT, 0.1);

  auto rows = query(file.path(),
                    "SELECT TYPE, ROOM, DESCRIP_A, COST, QTY, RP = RECNO, K_ROOM FROM INVEN WHERE INVID = 42");
  ASSERT_EQ(rows.size(), 1u);
  // The key column holds the collation key of the text as stored.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Furniture", "K\xC3\xBC" "che", "caf\xC3\xA9", "1234.56", "-3", "1",
                                               rt::text::sort_key("K\xC3\xBC" "che")}));
}

TEST(RecordKeys, TheSetNumberedZeroStaysInItsKeepBlankKey) {
  TempDir dir;
  Fil fil;
  RecordFile file(fil_def(), &fil, [] { return std::string("data\\FIL.dat"); });
  file.open_or_create();
  for (int32_t id : {2, 0, 1}) {
    fil.FILID = id;
    fil.NAME = id ? "Set" : "";
    file.add();
    ASSERT_EQ(file.error(), 0);
  }
  rt::Key kfilid = key(fil_def(), "KFILID");
  std::vector<int32_t> ids;
  file.set_start(kfilid);
  for (file.next(); file.error() == 0; file.next()) ids.push_back(fil.FILID);
  // The zero comes first in the walk, whereas ItemFile's KINVID leaves a zero ID out. Being in a
  // unique key, a second zero is refused below.
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2}));
  fil.FILID = 0;
  file.add();
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  // The backslash becomes a folder separator, and a name that has its own extension keeps it;
  // DATA\LOC00001 gets .db instead.
  EXPECT_TRUE(std::filesystem::exists("data/FIL.dat"));
}

TEST(RecordKeys, LocationsAreUniqueWithoutRegardToCase) {
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, [] { return std::string("DATA\\LOC00001"); });
  file.open_or_create();
  room.ROOM = "Kitchen";
  file.add();
  EXPECT_EQ(file.error(), 0);
  EXPECT_FALSE(file.duplicate());  // the record itself is no duplicate
  room.ROOM = "Hall";
  file.add();
  room.ROOM = "KITCHEN  ";
  EXPECT_TRUE(file.duplicate());
  file.add();
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  // The lookup folds case as well, and the buffer then takes the spelling that was stored,
  // "Kitchen".
  room.ROOM = "kitchen";
  file.get(key(room_def(), "BY_ROOM"));
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(room.ROOM.clip(), "Kitchen");
  EXPECT_EQ(file.records(), 2);
}

// Letters beyond ASCII are never taken for one another: "ä" is no "å", the
// flag's bytes are no other character's, and each is found by its text.
TEST(RecordKeys, NamesThatDifferBeyondAsciiAreDifferentNames) {
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, [] { return std::string("DATA\\LOC00001"); });
  file.open_or_create();
  for (const char* name : {"Käse", "Kåse", "Æble", "Ïble", "\U0001F1E9 room", "\U0001F029 room", "東京"}) {
    room.ROOM = name;
    file.add();
    EXPECT_EQ(file.error(), 0) << name;
  }
  for (const char* name : {"Käse", "Kåse", "\U0001F1E9 room"}) {
    room.ROOM = name;
    file.get(key(room_def(), "BY_ROOM"));
    EXPECT_EQ(file.error(), 0) << name;
    EXPECT_EQ(room.ROOM.clip(), name);
  }
  // Letter case aside in every script: "kÄse" finds "Käse".
  room.ROOM = "kÄse";
  file.get(key(room_def(), "BY_ROOM"));
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(room.ROOM.clip(), "Käse");
}

TEST(RecordKeys, MemoTextIsKeptBesideTheRecord) {
  TempDir dir;
  Note note;
  RecordFile file(note_def(), &note, [] { return std::string("DATA\\NOT00001"); });
  file.open_or_create();
  note.FILE = "INVEN";
  note.SYSID = 7;
  // Three characters longer than the memo holds: the read at the end returns the 1890 x's without
  // "cut".
  note.NOTES = std::string(1890, 'x') + "cut";
  file.add();
  // "inven" with the same SYSID folds to the key already stored, so this add is refused and the
  // first note's text must survive it. With FILE set to DATES the same SYSID is accepted.
  note.FILE = "inven";
  note.NOTES = "second note";
  file.add();
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  note.FILE = "DATES";
  file.add();
  EXPECT_EQ(file.error(), 0);
  // An empty buffer, so the text checked below can only come from the file.
  note = Note{};
  note.FILE = "INVEN";
  note.SYSID = 7;
  file.get(key(note_def(), "KNOTES"));
  EXPECT_EQ(note.NOTES.text, std::string(1890, 'x'));
}

// each_pointer gives the pointers in the key's order from its index, all of
// them or those of one first part (compared as the key compares it), stops
// when asked, and leaves the buffer and the position as they were.
TEST_F(ItemFile, EachPointerWalksTheKeysOrderOrOneFirstPartAndStopsWhenAsked) {
  int32_t dining = add(1, "Dining", "Table"), den = add(2, "Den", "Sofa"), den2 = add(3, "den", "Armchair");
  add(4, "", "");  // in no key of BY_LOCATION
  file.set_start(by_location);
  file.next();
  item.ROOM = "as it was";
  auto walk = [&](const rt::KeyPart* first, std::size_t stop_after) {
    std::vector<int32_t> got;
    EXPECT_EQ(file.each_pointer(by_location, first, [&](int32_t p) {
      got.push_back(p);
      return got.size() < stop_after;
    }), 0);
    return got;
  };
  EXPECT_EQ(walk(nullptr, 99), (std::vector<int32_t>{den2, den, dining}));
  const rt::KeyPart den_text(std::string("DEN"));
  EXPECT_EQ(walk(&den_text, 99), (std::vector<int32_t>{den2, den}));
  EXPECT_EQ(walk(nullptr, 1), (std::vector<int32_t>{den2}));
  EXPECT_EQ(item.ROOM.clip(), "as it was");
  file.next();
  EXPECT_EQ(file.pointer(), den) << "the walk goes on where it was";
}

// change() reads the record, edits it in the buffer and writes what changed:
// the record becomes the one last read, a key it changes moves it, a
// duplicate of a unique key is refused with nothing written, a record gone
// is 33.
TEST_F(ItemFile, AChangeReadsEditsAndRewritesTheRecordOfAPointer) {
  int32_t chair = add(1, "Kitchen", "Chair");
  int32_t desk = add(2, "Den", "Desk");
  file.clear();
  file.change(chair, [this] {
    EXPECT_EQ(item.DESCRIP_A.clip(), "Chair") << "the record is read before the edit";
    item.ROOM = "Attic";
  });
  EXPECT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(file.pointer(), chair);
  EXPECT_EQ(forward(by_location), (std::vector<int32_t>{1, 2}));  // Attic before Den
  EXPECT_EQ(query(file.path(), "SELECT \"ROOM\", \"DESCRIP_A\" FROM \"INVEN\" WHERE \"RECNO\" = " + std::to_string(chair))[0],
            (std::vector<std::string>{"Attic", "Chair"}));

  file.change(desk, [this] { item.INVID = 1; });
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  EXPECT_EQ(query(file.path(), "SELECT \"INVID\" FROM \"INVEN\" WHERE \"RECNO\" = " + std::to_string(desk))[0][0], "2");

  file.change(desk + 100, [] { ADD_FAILURE() << "no record to edit"; });
  EXPECT_EQ(file.error(), ec::NOT_AVAILABLE);
}

TEST(RecordKeys, CompareFollowsKeyOrder) {
  Item item;
  // The file is never opened: comparing needs only the key's definition and the values, or the
  // buffer for key_value().
  RecordFile file(item_def(), &item, [] { return std::string("X"); });
  rt::Key k = key(item_def(), "BY_LOCATION");
  auto kv = [](std::string a, std::string b) { return KeyValue{{a, b}}; };
  EXPECT_EQ(file.compare(k, kv("Den", "x"), kv("Dining", "a")), -1);
  EXPECT_EQ(file.compare(k, kv("Kitchen ", "a"), kv("KITCHEN", "A")), 0);
  // A value with fewer parts sorts before a longer one that begins with the same parts.
  EXPECT_EQ(file.compare(k, kv("a", "b"), KeyValue{{std::string("A")}}), 1);
  item.ROOM = "Den";
  item.DESCRIP_A = "x";
  EXPECT_EQ(file.compare(k, file.key_value(k), kv("DEN", "X")), 0);
}

// Values as stored sort by their bytes as they sort in their key: a part that
// is the start of another, a 0 byte, equal first parts, negative numbers.
TEST(RecordKeys, SortableBytesKeepTheKeysOrder) {
  using P = std::vector<rt::KeyPart>;
  // Simply joining the parts would fail here: "DE" with "Z" gives DEZ, which sorts after DEN. A 0
  // byte inside a part must not pass for the part's end, hence the strings built with an explicit
  // length. The numbers catch a sign bit or a byte order that would sort -5 after 3 or 256 before
  // 255.
  const std::vector<std::pair<P, P>> lower_first = {
      {{std::string("DEN"), std::string("ZZ")}, {std::string("DINING"), std::string("A")}},
      {{std::string("DE"), std::string("Z")}, {std::string("DEN"), std::string("")}},
      {{std::string(""), std::string("B")}, {std::string("A"), std::string("")}},
      {{std::string("A"), std::string("B")}, {std::string("A\0", 2), std::string("A")}},
      {{std::string("A\0", 2), std::string("")}, {std::string("A\x01", 2), std::string("")}},
      {{std::string("KITCHEN"), std::string("CHAIR")}, {std::string("KITCHEN"), std::string("CHAIRS")}},
      {{int64_t{-5}}, {int64_t{3}}},
      {{int64_t{255}}, {int64_t{256}}},
  };
  // Both strings are reused on purpose: b still holds the higher value when the lower one is
  // written into it, so a call that appended would fail the equality check.
  std::string a, b;
  for (const auto& [low, high] : lower_first) {
    rt::sortable_into(a, KeyValue{low});
    rt::sortable_into(b, KeyValue{high});
    EXPECT_LT(a, b) << testing::PrintToString(a) << " " << testing::PrintToString(b);
    rt::sortable_into(b, KeyValue{low});
    EXPECT_EQ(a, b);
  }
}

}  // namespace
}  // namespace inv::test
