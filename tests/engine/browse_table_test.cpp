// The browse table's paging, bar, locator, lookup mode, forms, tagging and
// totals, on a small test file with a page of five rows.
#include <gtest/gtest.h>

#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/thing_file.h"
#include "platform/kit/help.h"
#include "platform/kit/idle.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {
namespace {

// In name order, so an expected page is a slice of this list. Twelve names over a page of five
// give two full pages and a rest of two, and Cabinet and Chair share their first letter, which the
// locator test needs to tell "c" from "ch".
const std::vector<std::string> TWELVE = {"Apple", "Bed",  "Cabinet", "Chair", "Desk",  "Easel",
                                         "Fan",   "Gong", "Harp",    "Iron",  "Jug",   "Kettle"};

// A test queues its keys and checks first and then calls run_table, which plays them while the
// table runs. A check therefore sees the screen as it stands at its place among the keys, and the
// queue has to include the key that closes the table.
class BrowseTableTest : public ::testing::Test {
 protected:
  // The action and the tag queue are global and outlive a fixture, so each test starts by
  // resetting both.
  void SetUp() override {
    // The lookup tests that leave with Esc end with PICK still set; without this the next table
    // would open in lookup mode.
    data::G.ACTION = 0;
    // A table with Tagging::Keep leaves its tags behind when it closes, and they would be added to
    // the counts of the next test.
    rt::tag_queue().clear();
  }
  // Runs before the members are destroyed, so the file is closed while dir still exists.
  void TearDown() override { things().close(); }

  // Takes the settings by value and moves them into the table, so a test that passes its own c
  // keeps it. Counters that its callbacks capture by reference are still the test's own variables.
  bool run_table(engine::BrowseConfig c = thing_table()) {
    return h.run([&] { engine::BrowseTable(std::move(c)).run(); });
  }
  // The bar: the list's colours reversed (blue on grey).
  static int bar_row() {
    // Rows count from 1 within the page, and one cell at column 3 is enough to know the bar by its
    // background. Zero means that no row has the bar, which is what an empty table is expected to
    // show.
    for (int n = 1; n <= PAGE; ++n)
      if (Headless::bg(FIRST_ROW + n - 1, 3) == 7) return n;
    return 0;
  }
  // After a moment without keys (held keys are taken without drawing the bar).
  void expect_page(std::vector<std::string> names, int bar) {
    // The names and the bar are copied into the check because it runs later, inside run_table,
    // when these parameters are gone.
    h.script().pause(1).check([names, bar] {
      // All five rows are compared, so a short list also demands blank rows after it: {"Kettle"}
      // fails if anything stands in rows 2 to 5.
      for (int n = 1; n <= PAGE; ++n)
        EXPECT_EQ(row_name(n), n <= static_cast<int>(names.size()) ? names[n - 1] : "")
            << "row " << n << "\n" << Headless::dump();
      EXPECT_EQ(bar_row(), bar) << Headless::dump();
    });
  }

  // Declared before the harness, so it is created first and destroyed last.
  TempDir dir;
  Headless h;
};

TEST_F(BrowseTableTest, ShowsTheStatusLineAndTheButtonsOfItsMode) {
  add_things({"Desk"});
  h.script().check([] {
    // The status line stands directly above the help lines, so its row is counted up from the foot
    // of the screen by however many of those there are.
    int row = rt::SCREEN_ROWS - kit::help_line_count();
    EXPECT_EQ(Headless::row_text(row),
              " F1=Help│↕ Home End (^)PgUp (^)PgDn │"
              "Enter=change│Ins/Del│            │"
              "Esc=exit");
    // Without a request in G.ACTION the table offers Add and no Select; the lookup test below
    // expects Select.
    EXPECT_NE(Headless::row_text(1).find("Add"), std::string::npos);
    EXPECT_EQ(Headless::row_text(1).find("Select"), std::string::npos);
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

// All three records fit on the page, and only then does Down on the last one go round to the
// first. Up on the first stays there. The names are added in reverse and still appear by name.
TEST_F(BrowseTableTest, AFewRecordsWrapDownwardsAndStopUpwards) {
  add_things({"Desk", "Chair", "Bed"});
  expect_page({"Bed", "Chair", "Desk"}, 1);
  h.script().keys({keys::DOWN, keys::DOWN});
  expect_page({"Bed", "Chair", "Desk"}, 3);
  // From row 3 of 3 the bar wraps to row 1.
  h.script().key(keys::DOWN);
  expect_page({"Bed", "Chair", "Desk"}, 1);
  // From row 1 nothing moves: Up does not wrap to Desk.
  h.script().key(keys::UP);
  expect_page({"Bed", "Chair", "Desk"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

// Home and End stay within the five rows shown, while Ctrl-PgDn and Ctrl-PgUp go to the ends of
// the file and put the bar on the last or the first record.
TEST_F(BrowseTableTest, EndAndHomeMoveTheBarWhileCtrlPagingChangesThePage) {
  add_things(TWELVE);
  h.script().key(keys::END);
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 5);
  h.script().key(keys::HOME);
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 1);
  h.script().key(keys::CTRL_PGDN);
  expect_page({"Gong", "Harp", "Iron", "Jug", "Kettle"}, 5);
  // Home here goes to Gong, the top of the page, and not to Apple.
  h.script().key(keys::HOME);
  expect_page({"Gong", "Harp", "Iron", "Jug", "Kettle"}, 1);
  h.script().key(keys::CTRL_PGUP);
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, ScrollsByOneLineAcrossThePageEdges) {
  add_things(TWELVE);
  // Four presses take the bar from row 1 to row 5; the fifth scrolls one line, so Apple leaves and
  // Easel enters.
  h.script().keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN});
  expect_page({"Bed", "Cabinet", "Chair", "Desk", "Easel"}, 5);
  // The mirror image: four presses reach Bed on row 1 and the fifth brings Apple back.
  h.script().keys({keys::UP, keys::UP, keys::UP, keys::UP, keys::UP});
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 1);
  // In a file longer than the page, Down on the last record stays there instead of wrapping.
  h.script().keys({keys::CTRL_PGDN, keys::DOWN});
  expect_page({"Gong", "Harp", "Iron", "Jug", "Kettle"}, 5);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, PagesDownToTheEndAndBackUp) {
  add_things(TWELVE);
  // Records 1 to 5 give way to 6 to 10, with the bar on the first of them.
  h.script().key(keys::PGDN);
  expect_page({"Easel", "Fan", "Gong", "Harp", "Iron"}, 1);
  // Only records 11 and 12 are left, so the page is filled from before them to show 8 to 12, and
  // the bar goes to the last row.
  h.script().key(keys::PGDN);
  expect_page({"Gong", "Harp", "Iron", "Jug", "Kettle"}, 5);
  // PgDn at the end changes nothing. PgUp then goes back five records, from 8 to 12 to 3 to 7, and
  // leaves the bar on row 5.
  h.script().keys({keys::PGDN, keys::PGUP});
  expect_page({"Cabinet", "Chair", "Desk", "Easel", "Fan"}, 5);
  // Only records 1 and 2 come before this page, so it stops at 1 to 5 with the bar on row 1.
  h.script().key(keys::PGUP);
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, HeldArrowKeysAreTakenAheadAndEndWhereTheyShould) {
  add_things(TWELVE);
  // Nothing pauses between these nine keys, so they are all waiting at once. Four move the bar to
  // row 5 and five scroll, which makes record 6, Easel, the top row and record 10, Iron, the
  // bar's.
  for (int i = 0; i < 9; ++i) h.script().key(keys::DOWN);
  expect_page({"Easel", "Fan", "Gong", "Harp", "Iron"}, 5);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, LocatorBeyondTheLastKeyShowsTheLastRecordOnRowOneOfAFreshPage) {
  add_things(TWELVE);
  // No name reaches "zz", so the table falls back to the last one. The pause is longer than the
  // locator's delay, without which the table would not have moved yet.
  h.script().text("zz").pause(600);
  expect_page({"Kettle"}, 1);
  // The records before it are a scroll away.
  h.script().key(keys::UP);
  // Up from row 1 scrolls Jug in above Kettle, and the bar stays on the top row, now Jug.
  expect_page({"Jug", "Kettle"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, LocatorMovesOnceAfterTheDelay) {
  add_things(TWELVE);
  // Within the delay the table has not moved yet.
  h.script().text("c");
  // Had "c" moved the table at once, Cabinet would be on top here.
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 1);
  // Both letters count as one search: the first name from "ch" on is Chair, which also shows that
  // small letters find a capital.
  h.script().text("h").pause(600);
  expect_page({"Chair", "Desk", "Easel", "Fan", "Gong"}, 1);
  h.script().check([] { EXPECT_EQ(Headless::text(5, 12, 3), "ch "); });
  // Backspace shortens the text to "c" and searches again, so the table goes back to Cabinet, the
  // first name with that letter.
  h.script().key(keys::BACKSPACE).pause(600);
  expect_page({"Cabinet", "Chair", "Desk", "Easel", "Fan"}, 1);
  // Any other key empties the text, a click too.
  h.script().key(keys::DOWN);
  h.script().check([] { EXPECT_EQ(Headless::text(5, 12, 3), "   "); });
  h.script().text("d").pause(600);
  h.script().check([] { EXPECT_EQ(Headless::text(5, 12, 3), "d  "); });
  h.script().click(FIRST_ROW + 1, 5).pause(500);
  h.script().check([] { EXPECT_EQ(Headless::text(5, 12, 3), "   "); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, LookupOpensAtTheCallersValueAndEnterPicks) {
  add_things(TWELVE);
  data::G.ACTION = data::action::PICK;
  // The value in the record buffer is where the lookup starts: the first name from "Ch" on is
  // Chair.
  THG.NAME = "Ch";
  h.script().check([] {
    EXPECT_EQ(row_name(1), "Chair");
    EXPECT_NE(Headless::row_text(1).find("Select"), std::string::npos);
  });
  h.script().keys({keys::DOWN, keys::ENTER});
  EXPECT_TRUE(run_table());
  // A pick is reported by setting the action to NONE and leaving the chosen record in THG. After
  // Esc the action is still PICK, so a caller can tell the two apart.
  EXPECT_EQ(data::G.ACTION, data::action::NONE);
  EXPECT_EQ(THG.NAME.clip(), "Desk");
}

// The caller learns of the refusal in two ways: the action is not reset, and Esc is still the last
// key.
TEST_F(BrowseTableTest, LookupLeftWithEscKeepsTheRequestAndLeavesEsc) {
  add_things({"Bed"});
  data::G.ACTION = data::action::PICK;
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
  EXPECT_EQ(rt::keyboard().last_key(), keys::ESC);
}

TEST_F(BrowseTableTest, CtrlEnterInLookupEditsAndStays) {
  add_things({"Bed", "Chair"});
  data::G.ACTION = data::action::PICK;
  // An empty value opens the table at its first name, so one Down lands on Chair.
  THG.NAME = "";
  h.script().keys({keys::DOWN, keys::CTRL_ENTER});
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  // End puts the cursor behind "Chair", so the "s" is appended and the name becomes "Chairs".
  h.script().keys({keys::END}).text("s").key(keys::CTRL_ENTER);
  h.script().check([] {
    // The form works under an action of its own; the table has to put PICK back, or Enter would no
    // longer pick after an edit.
    EXPECT_EQ(data::G.ACTION, data::action::PICK);
    EXPECT_EQ(row_name(2), "Chairs");
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed", "Chairs"}));
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
}

// The new name sorts elsewhere: Easel on row 4 becomes Cot, which belongs between Chair and Desk,
// so the bar follows the record to row 3.
TEST_F(BrowseTableTest, ARenamedRecordKeepsTheBarWhereItMovedOnThePage) {
  add_things({"Bed", "Chair", "Desk", "Easel"});
  h.script().keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::ENTER});
  clear_field(h.script(), 20);
  h.script().text("Cot").key(keys::CTRL_ENTER);
  expect_page({"Bed", "Chair", "Cot", "Desk"}, 3);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed", "Chair", "Cot", "Desk"}));
}

TEST_F(BrowseTableTest, InsertNumbersTheRecordAndPutsTheBarOnIt) {
  add_things({"Bed", "Desk"});
  h.script().key(keys::INS);
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30)); });
  h.script().text("Chair").key(keys::CTRL_ENTER);
  // The page is built anew from the added record, so Bed is above it and not shown, though it is
  // still in the file.
  expect_page({"Chair", "Desk"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed", "Chair", "Desk"}));
  // Numbers follow the order of adding and not the name: Chair sorts second but is the third
  // record.
  EXPECT_EQ(thing_id("Chair"), 3);
  EXPECT_EQ(data::G.ACTION, 0);
}

// With the default rule a table has no empty state to stay in. Deleting the last record opens the
// add form, and one Esc closes both that form and the table.
TEST_F(BrowseTableTest, DeletingTheOnlyRecordStartsAnAddAndACancelLeaves) {
  add_things({"Bed"});
  h.script().key(keys::DEL);
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30)); });
  h.script().key(keys::ENTER);
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30)); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_TRUE(thing_names().empty());
}

TEST_F(BrowseTableTest, AnEmptyTableThatStaysKeepsItsOwnKeysAfterTheAddIsCancelled) {
  engine::BrowseConfig c = thing_table();
  // Under this rule a cancelled add leaves the empty table open, so its own keys have to work with
  // no record under the bar.
  c.empty_rule = engine::EmptyRule::AddThenStay;
  int ran = 0;
  c.keys = {{keys::alt('A'), [&ran](engine::BrowseTable&) { ++ran; }}};
  // Opened empty: the add starts at once; cancelled, the table stays.
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30)); });
  // Esc ends only the add form, and Alt-A then reaches the empty table: the first of the two runs
  // counted.
  h.script().key(keys::ESC).key(keys::alt('A'));
  // The same after the last record is deleted.
  h.script().key(keys::INS).text("Bed").key(keys::ENTER).key(keys::ENTER);
  // Delete and confirm, cancel the add that follows by itself, then press Alt-A for the second
  // run.
  h.script().keys({keys::DEL, keys::ENTER, keys::ESC, keys::alt('A')});
  expect_page({}, 0);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(thing_names().empty());
}

TEST_F(BrowseTableTest, AnEmptyFileStartsWithAnAddNumberedOne) {
  // The first Enter goes from the name to the amount, and the second, on the last field, stores
  // the record.
  h.script().text("Bed").key(keys::ENTER).key(keys::ENTER);
  expect_page({"Bed"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_EQ(thing_id("Bed"), 1);
}

// A tagging mode and the number of tags it should leave once the table has closed, after all three
// records were tagged.
struct TagCase {
  engine::Tagging tagging;
  int left_after_close;
};

class TagQueueTest : public BrowseTableTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagQueueTest, TagAllThenLeaving) {
  add_things({"Bed", "Chair", "Desk"});
  engine::BrowseConfig c = thing_table();
  c.tagging = GetParam().tagging;
  c.tag_col = 2;
  // Alt-T tags every record, which shows as the mark in column 2 of each row and as a count of 3
  // in the queue.
  h.script().key(keys::alt('T'));
  h.script().check([] {
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(rt::screen().at(FIRST_ROW + n - 1, 2).ch, rt::cp437_cell(251));
    EXPECT_EQ(rt::tag_queue().count(things().tag_file()), 3);
  });
  // Grey Minus takes the tag off Bed and moves the bar down one row.
  h.script().keys({keys::GREY_MINUS});
  h.script().check([] {
    EXPECT_EQ(rt::screen().at(FIRST_ROW, 2).ch, ' ');
    EXPECT_EQ(rt::tag_queue().count(things().tag_file()), 2);
    EXPECT_EQ(bar_row(), 2);
  });
  // Alt-F flips each tag: Bed, the one without, gets it, and Chair and Desk lose theirs, so 2
  // becomes 1.
  h.script().keys({keys::alt('F')});
  h.script().check([] {
    EXPECT_EQ(rt::tag_queue().count(things().tag_file()), 1);
    EXPECT_EQ(rt::screen().at(FIRST_ROW, 2).ch, rt::cp437_cell(251));
  });
  // All three are tagged again before leaving, so Keep has 3 to preserve and EmptyOnOpenClose has
  // 3 to remove.
  h.script().keys({keys::alt('T'), keys::ESC});
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(rt::tag_queue().count(things().tag_file()), GetParam().left_after_close);
}

INSTANTIATE_TEST_SUITE_P(Modes, TagQueueTest,
                         ::testing::Values(TagCase{engine::Tagging::Keep, 3},
                                           TagCase{engine::Tagging::EmptyOnOpenClose, 0}));

// The names of the tagged records in the table's order, as a report prints them.
std::vector<std::string> tagged_in_browse_order() {
  std::vector<std::string> names;
  // The queue gives record pointers; each get loads its record into THG, which is left holding the
  // last one read.
  for (int32_t p : rt::tagged_in_key_order(things(), ThingRecord::BY_NAME)) {
    things().get(p);
    names.push_back(THG.NAME.clip());
  }
  return names;
}

TEST_F(BrowseTableTest, TagsKeepTheRecordsPlaceInTheTableOrder) {
  add_things({"Desk", "Bed", "Chair"});  // added out of name order
  engine::BrowseConfig c = thing_table();
  c.tagging = engine::Tagging::Keep;
  c.tag_col = 2;
  // Desk is tagged first and Bed second, and Desk also comes first in the file. The expected Bed,
  // Desk can therefore come only from the name key.
  h.script().keys({keys::DOWN, keys::DOWN, keys::GREY_PLUS, keys::CTRL_PGUP, keys::GREY_PLUS});
  h.script().check([] { EXPECT_EQ(tagged_in_browse_order(), (std::vector<std::string>{"Bed", "Desk"})); });
  // Tagging all adds Chair in its place between the two and does not list the already tagged ones
  // twice.
  h.script().key(keys::alt('T'));
  h.script().check(
      [] { EXPECT_EQ(tagged_in_browse_order(), (std::vector<std::string>{"Bed", "Chair", "Desk"})); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
  rt::tag_queue().clear();
}

// A report reads the tags in the order of the table that tagged them, by
// whichever key: one at a time, all at once or flipped all at once.
TEST_F(BrowseTableTest, EveryWayOfTaggingLeavesTheTablesOrderForTheReport) {
  add_things({"Desk", "Bed", "Chair"});  // record order: Desk, Bed, Chair
  engine::BrowseConfig c = thing_table();
  c.tagging = engine::Tagging::Keep;
  c.tag_col = 2;
  auto names_in_table_order = [] {
    std::vector<std::string> names;
    // No key is named here, unlike in tagged_in_browse_order: the order has to come from what the
    // table left with the tags.
    for (int32_t p : rt::tagged_in_table_order(things())) {
      things().get(p);
      names.push_back(THG.NAME.clip());
    }
    return names;
  };
  const std::vector<std::string> all = {"Bed", "Chair", "Desk"};
  for (int key : {keys::alt('T'), keys::alt('F')}) {
    h.script().key(key).check([=] { EXPECT_EQ(names_in_table_order(), all) << "key " << key; });
    // Untags everything, so that Alt-F in the second round flips none into all.
    h.script().key(keys::alt('U'));
  }
  // Each Grey Plus tags the record at the bar and moves on, so three of them tag the whole list.
  h.script().keys({keys::GREY_PLUS, keys::GREY_PLUS, keys::GREY_PLUS});
  h.script().check([=] { EXPECT_EQ(names_in_table_order(), all); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
  rt::tag_queue().clear();
}

TEST_F(BrowseTableTest, TotalsCountTheNewValueOnceAndTheOldOneNotAtAll) {
  add_things({"Bed", "Chair"}, "", 5);
  // Starting at -1 makes a totals step that never ran show up as a failure.
  int64_t count = -1;
  double sum = -1;
  engine::BrowseConfig c = thing_table();
  c.totals = engine::Totals{[] { return static_cast<double>(THG.AMOUNT); },
                            {},
                            [&](const rt::Window&, int64_t n, double s) {
                              count = n;
                              sum = s;
                            }};
  h.script().check([&] {
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sum, 10);
  });
  // Change Chair's amount from 5 to 7.
  h.script().keys({keys::DOWN, keys::ENTER, keys::DOWN});
  clear_field(h.script(), 6);
  h.script().text("7").key(keys::ENTER);
  h.script().check([&] {
    EXPECT_EQ(count, 2);
    // 10 less the old 5 plus the new 7. Without taking the old value off it would be 17.
    EXPECT_EQ(sum, 12);
  });
  h.script().key(keys::DEL).key(keys::ENTER);
  h.script().check([&] {
    EXPECT_EQ(count, 1);
    // Deleting Chair takes off its present amount, 12 - 7, and not the 5 it had when the table
    // opened.
    EXPECT_EQ(sum, 5);
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
}

TEST_F(BrowseTableTest, ARecordAddedByAFormThatIsThenCancelledCountsWithoutAWalk) {
  add_things({"Bed", "Chair"}, "", 5);
  int values_read = 0;
  int64_t count = -1;
  double sum = -1;
  engine::BrowseConfig c = thing_table();
  c.totals = engine::Totals{[&] {
                              // Counts how often a record's value is asked for, which gives away a
                              // second walk through the file.
                              ++values_read;
                              return static_cast<double>(THG.AMOUNT);
                            },
                            {},
                            [&](const rt::Window&, int64_t n, double s) {
                              count = n;
                              sum = s;
                            }};
  // A form that stores the new record (as a notes button does), goes on in
  // change mode and is then cancelled.
  c.form = [](const engine::FormRequest& r) {
    engine::FormResult result;
    // Requests other than an add get an untouched result.
    if (r.action != data::action::ADD) return result;
    THG.NAME = "Desk";
    THG.AMOUNT = 3;
    things().add();
    // Tells the table that a record was stored although the form was cancelled; the pointer says
    // which one to read for the totals.
    result.outcome = engine::FormResult::Outcome::AddedThenCancelled;
    result.pointer = things().pointer();
    return result;
  };
  h.script().check([&] { EXPECT_EQ(values_read, 2) << "one walk on opening"; });
  h.script().key(keys::INS);
  h.script().check([&] {
    EXPECT_EQ(count, 3);
    // 5 + 5 + 3. The two values read on opening are kept and one more is read, which makes 3;
    // walking the range again would make 5.
    EXPECT_EQ(sum, 13);
    EXPECT_EQ(values_read, 3) << "only the added record is read, the range is not walked again";
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
}

// The amounts are powers of two, so a sum names the records in it: 3 can only be Bed and Chair, 8
// only Easel. Group "a" takes in "A", while "1" leaves out "01".
TEST_F(BrowseTableTest, ARangeComparesTextWithoutCaseAndNumbersExactlyInItsPageAndItsTotals) {
  add_things({"Bed"}, "a", 1);
  add_things({"Chair"}, "A", 2);
  add_things({"Desk"}, "B", 4);
  add_things({"Easel"}, "1", 8);
  add_things({"Fan"}, "01", 16);
  int64_t count = 0;
  double sum = 0;
  auto table_of = [&](const char* group) {
    engine::BrowseConfig c = thing_table();
    c.key = ThingRecord::BY_GRP;
    c.access = engine::Access::Range;
    c.range_field = rt::VarRef(THG.GRP);
    c.locator.reset();
    // The range is whatever THG.GRP holds, so the group is put there as the table opens.
    c.on_open = [group] { THG.GRP = group; };
    // The totals of a range read only the field they sum.
    c.totals = engine::Totals{[] { return static_cast<double>(THG.AMOUNT); },
                              {"AMOUNT"},
                              [&](const rt::Window&, int64_t n, double s) {
                                count = n;
                                sum = s;
                              }};
    return c;
  };
  expect_page({"Bed", "Chair"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(table_of("a")));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(sum, 3);
  expect_page({"Easel"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(table_of("1")));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(sum, 8);
}

TEST_F(BrowseTableTest, ClicksMoveTheBarAndADoubleClickEdits) {
  add_things({"Bed", "Chair", "Desk"});
  h.script().click(FIRST_ROW + 2, 5).pause(500);
  expect_page({"Bed", "Chair", "Desk"}, 3);
  // Two clicks on one row with no pause between them count as a double click and open the form.
  h.script().click(FIRST_ROW + 1, 5).click(FIRST_ROW + 1, 5);
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  // The first Esc closes the form, the second the table.
  h.script().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_table());
}

bool help_window_shown() {
  for (int r = 1; r <= rt::SCREEN_ROWS; ++r)
    if (Headless::row_text(r).find("Help: ") != std::string::npos) return true;
  return false;
}

TEST_F(BrowseTableTest, TheHelpButtonOpensTheHelpWindowInTheTableAndItsForm) {
  add_things({"Bed"});
  const int help_col = 76;  // " Help " ends at column 79 in both button bars
  // Makes sure that the click column really lies inside the button before clicking on it.
  h.script().check([] { EXPECT_EQ(Headless::text(1, help_col, 3), "elp") << Headless::row_text(1); });
  h.script().click(1, help_col);
  h.script().check([] { EXPECT_TRUE(help_window_shown()) << Headless::dump(); });
  h.script().key(keys::ESC);
  h.script().key(keys::ENTER);  // the form
  h.script().click(1, help_col);
  h.script().check([] { EXPECT_TRUE(help_window_shown()) << Headless::dump(); });
  // Esc closes the help window, Ctrl-Esc the form and the last Esc the table.
  h.script().keys({keys::ESC, keys::CTRL_ESC, keys::ESC});
  EXPECT_TRUE(run_table());
}

TEST_F(BrowseTableTest, AShiftClickOnTheLastRowFlipsItsTagWithoutScrolling) {
  add_things(TWELVE);
  engine::BrowseConfig c = thing_table();
  c.tagging = engine::Tagging::Keep;
  c.tag_col = 2;
  // The last argument holds Shift down. Grey Plus would tag and then move on, which on row 5 of a
  // longer list means a scroll; the click has to leave the page as it is.
  h.script().click(FIRST_ROW + PAGE - 1, 5, true).pause(500);
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, PAGE);
  h.script().check([] {
    EXPECT_EQ(rt::screen().at(FIRST_ROW + PAGE - 1, 2).ch, rt::cp437_cell(251));
    EXPECT_EQ(rt::screen().at(FIRST_ROW + PAGE - 2, 2).ch, ' ');
    EXPECT_EQ(rt::tag_queue().count(things().tag_file()), 1);
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
}

TEST_F(BrowseTableTest, ABatchAddRepeatsUntilAFormIsCancelled) {
  add_things({"Bed"});
  engine::BrowseConfig c = thing_table();
  c.batch_add = true;
  h.script().check([] { EXPECT_NE(Headless::row_text(1).find("add Batch"), std::string::npos) << Headless::row_text(1); });
  h.script().key(engine::BATCH_ADD_KEY);
  // Each stored form is followed by a fresh one without another key, so after Chair and Desk a
  // third is open. The first Esc cancels it and ends the batch, the second leaves the table.
  h.script().text("Chair").key(keys::CTRL_ENTER);
  h.script().text("Desk").key(keys::CTRL_ENTER);
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30)); });
  h.script().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed", "Chair", "Desk"}));
}

TEST_F(BrowseTableTest, AHeaderFieldSetsTheRangeAndEscReturnsToIt) {
  add_things({"Bed", "Chair"}, "A");
  add_things({"Desk"}, "B");
  engine::BrowseConfig c = thing_table();
  c.key = ThingRecord::BY_GRP;
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(THG.GRP);
  c.locator.reset();
  int lookups = 0;
  c.header = engine::HeaderField{{3, 3, "Show :", std::nullopt}, 2, 3, 10, rt::Picture::text(10), rt::VarRef(THG.GRP),
                                 [&lookups](bool always_lookup) {
                                   if (always_lookup) ++lookups;
                                   return engine::HeaderStep::Confirmed;
                                 }};
  // A small "b" to find group "B", as ranges compare text without case.
  THG.GRP = "b";
  h.script().check([] {
    EXPECT_EQ(Headless::text(4, 10, 2), "b ");
    // Desk would match already, but the list stays empty until the header is confirmed.
    EXPECT_EQ(row_name(1), "");
  });
  h.script().key(keys::CTRL_ENTER);
  expect_page({"Desk"}, 1);
  // Esc in the list goes back to the header, where a new group can be typed; Esc in the header
  // leaves.
  h.script().key(keys::ESC);
  clear_field(h.script(), 10);
  h.script().text("a").key(keys::ENTER);
  expect_page({"Bed", "Chair"}, 1);
  h.script().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_table(c));
  // The header is confirmed twice, with Ctrl-Enter and with Enter, yet just one call asks for the
  // lookup in any case.
  EXPECT_EQ(lookups, 1);
}

TEST_F(BrowseTableTest, TheWheelMovesTheBarThreeRowsWithoutWrappingRound) {
  add_things(TWELVE);
  h.script().key(keys::WHEEL_DOWN);
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 4);
  h.script().check([] { EXPECT_EQ(rt::screen().focus_row(), FIRST_ROW + 3) << "the bar's row has the focus"; });
  // From row 4 one step reaches row 5 and the other two scroll, so the top goes from Apple to
  // Cabinet.
  h.script().key(keys::WHEEL_DOWN);
  expect_page({"Cabinet", "Chair", "Desk", "Easel", "Fan"}, 5);
  h.script().key(keys::WHEEL_UP);
  expect_page({"Cabinet", "Chair", "Desk", "Easel", "Fan"}, 2);
  // At either end the wheel has nothing left to move and leaves page and bar alone.
  h.script().keys({keys::CTRL_PGDN, keys::WHEEL_DOWN});
  expect_page({"Gong", "Harp", "Iron", "Jug", "Kettle"}, 5);
  h.script().keys({keys::CTRL_PGUP, keys::WHEEL_UP});
  expect_page({"Apple", "Bed", "Cabinet", "Chair", "Desk"}, 1);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());

  // A short list: the wheel stops on its last row where Down would wrap.
  things().close();
  // A second folder gives this part an empty file; the file with the twelve names had to be closed
  // first.
  TempDir other;
  add_things({"Bed", "Chair", "Desk"});
  // Three rows down from row 1 would pass the end of three records, so the bar stops on row 3, and
  // the second turn keeps it there.
  h.script().keys({keys::WHEEL_DOWN, keys::WHEEL_DOWN});
  expect_page({"Bed", "Chair", "Desk"}, 3);
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

}  // namespace
}  // namespace inv::test
