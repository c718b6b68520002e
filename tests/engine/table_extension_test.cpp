// What instances build their tables from: a copy of the bar's record, totals
// recomputed in place, a table that puts itself in lookup mode, buttons in the
// instance's order, command words that send keys, tags that belong to their
// file, the header field's paths, and ranges, lookups and deletes at the
// edges of the data.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/records/layout.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/form/record_form.h"
#include "engine/thing_file.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_help.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {
namespace {

class TableExtension : public ::testing::Test {
 protected:
  // The action code and the tag queue are global. A leftover PICK would open the table as a
  // lookup, and leftover tags would upset the counts.
  void SetUp() override {
    data::G.ACTION = 0;
    rt::tag_queue().clear();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the files are closed while dir
    // still exists.
    things().close();
    places().close();
    rt::tag_queue().clear();
  }
  bool run_table(engine::BrowseConfig c) {
    return h.run([&] { engine::BrowseTable(std::move(c)).run(); });
  }
  // Finds the bar by background colour 7 in column 3. The row is counted from 1 at the top of the
  // page, and 0 means that no row has the bar.
  static int bar_row() {
    for (int n = 1; n <= PAGE; ++n)
      if (Headless::bg(FIRST_ROW + n - 1, 3) == 7) return n;
    return 0;
  }
  // Rows without a record stay as empty names between the commas, so a short page shows its
  // length: two records on a page of five give "Chair,Desk,,,".
  static std::string page() {
    std::string names;
    for (int n = 1; n <= PAGE; ++n) names += (n > 1 ? "," : "") + row_name(n);
    return names;
  }
  TempDir dir;
  Headless h;
};

TEST_F(TableExtension, CopyAddsARecordThatStartsAsTheBarsRecordWithANewNumber) {
  add_things({"Bed", "Chair"}, "Oak", 7);
  engine::BrowseConfig c = thing_table();
  c.copy_add = true;
  h.script().check([] { EXPECT_NE(Headless::row_text(1).find("Copy"), std::string::npos); });
  h.script().key(keys::DOWN).key(engine::COPY_ADD_KEY);
  h.script().check([] { EXPECT_EQ(rt::clip(Headless::text(6, 50, 20)), "Chair"); });
  clear_field(h.script(), 20);
  h.script().text("Chair, pine").key(keys::CTRL_ENTER).key(keys::ESC);
  EXPECT_TRUE(run_table(c));
  things().clear();
  THG.NAME = "Chair, pine";
  things().get(ThingRecord::BY_NAME);
  ASSERT_EQ(things().error(), 0);
  EXPECT_EQ(THG.GRP.clip(), "Oak");
  EXPECT_EQ(THG.AMOUNT, 7);
  // Bed and Chair have numbers 1 and 2, so the copy gets 3, while its group and amount come from
  // Chair.
  EXPECT_EQ(THG.ID, 3);
}

TEST_F(TableExtension, TotalsRecomputedByAnInstanceStepKeepThePageWhereItIs) {
  add_things({"Apple", "Bed", "Cabinet", "Chair", "Desk", "Easel", "Fan"}, "", 1);
  engine::BrowseConfig c = thing_table();
  int64_t count = 0;
  double sum = 0;
  c.totals = engine::Totals{[] { return static_cast<double>(THG.AMOUNT); },
                            {"AMOUNT"},
                            [&](const rt::Window&, int64_t n, double s) {
                              count = n;
                              sum = s;
                            }};
  c.keys = {{keys::alt('A'), [](engine::BrowseTable& t) {
               add_things({"Gong", "Harp"}, "", 10);
               t.recompute_totals();
             }}};
  // Page down shows the last five of the seven records with the bar on row 5, and Up puts it on
  // row 4. The step then adds two records of 10 to the seven of 1, which makes 9 records and a sum
  // of 27. Gong and Harp follow Fan, but the page must not move towards them.
  h.script().keys({keys::PGDN, keys::UP});
  h.script().key(keys::alt('A'));
  h.script().check([&] {
    EXPECT_EQ(count, 9);
    EXPECT_EQ(sum, 27);
    EXPECT_EQ(page(), "Cabinet,Chair,Desk,Easel,Fan");
    EXPECT_EQ(bar_row(), 4);
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
}

TEST_F(TableExtension, ATableThatPutsItselfInLookupModeGivesTheCallersCodeBack) {
  add_things({"Bed", "Chair"});
  engine::BrowseConfig c = thing_table();
  c.lookup_on_open = true;
  // Stands for a caller that was changing a record when it opened the lookup; this code must be
  // back once the table has closed.
  data::G.ACTION = data::action::CHANGE;
  bool picked = false;
  h.script().check([] { EXPECT_NE(Headless::row_text(1).find("Select"), std::string::npos); });
  h.script().keys({keys::DOWN, keys::ENTER});
  EXPECT_TRUE(h.run([&] {
    // The table is kept in a variable because picked() is asked after run(), which run_table()
    // does not allow.
    engine::BrowseTable t(std::move(c));
    t.run();
    picked = t.picked();
  }));
  EXPECT_TRUE(picked);
  EXPECT_EQ(THG.NAME.clip(), "Chair");
  EXPECT_EQ(data::G.ACTION, data::action::CHANGE);
}

constexpr int EDIT_COL = 9;

TEST_F(TableExtension, ButtonsStandInTheInstancesOrderAndAnEditButtonCanEditInALookup) {
  add_things({"Bed", "Chair"});
  engine::BrowseConfig c = thing_table();
  c.lookup_on_open = true;
  // Edit is given Ctrl+Enter because a plain Enter picks the record in a lookup. Done is not in
  // this list, yet it is shown after the four.
  c.buttons = {{"Add", 0}, {"Edit", keys::CTRL_ENTER}, {"Del", 0}, {"Select", 0}};
  h.script().check([] {
    std::string top = Headless::row_text(1);
    EXPECT_LT(top.find("Add"), top.find("Edit"));
    EXPECT_LT(top.find("Del"), top.find("Select"));
    EXPECT_LT(top.find("Select"), top.find("Done"));
  });
  // The click on "Edit" opens the form; the table stays open in lookup mode after it.
  h.script().check([] { EXPECT_EQ(Headless::text(1, EDIT_COL, 4), "Edit"); });
  h.script().click(1, EDIT_COL);
  h.script().check([] { EXPECT_EQ(rt::clip(Headless::text(6, 50, 20)), "Bed"); });
  h.script().key(keys::CTRL_ESC);
  h.script().check([] { EXPECT_NE(Headless::row_text(1).find("Select"), std::string::npos); });
  h.script().key(keys::ESC);
  things().clear();  // a lookup opens at the value in the buffer
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(data::G.ACTION, 0);
}

TEST_F(TableExtension, ACommandWordSendsItsKeyAndInstanceKeysEmptyTheLocator) {
  add_things({"Bed", "Chair"});
  engine::BrowseConfig c = thing_table();
  int notes = 0;
  // A click on the word, at screen row 18 for the label's row 17, sends Alt+N, which runs the step
  // in c.keys. The key pressed directly runs it once more, so notes ends at 2.
  c.click_labels = {{engine::Label{17, 5, "(Notes)", std::nullopt}, keys::alt('N'), 0}};
  c.keys = {{keys::alt('N'), [&notes](engine::BrowseTable&) { ++notes; }}};
  h.script().click(18, 7);
  h.script().text("c").key(keys::alt('N'));
  h.script().check([] { EXPECT_EQ(Headless::text(5, 12, 3), "   "); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(notes, 2);
}

TEST_F(TableExtension, ATagBelongsToItsFile) {
  add_things({"Bed"});  // record pointer 1 of the things
  places().open_or_create();
  places().clear();
  PLC.PLACE = "Attic";
  places().add();  // record pointer 1 of the places
  // Both records must have the same pointer, or a tag stored without its file could not show up in
  // the other table and the test would prove nothing.
  ASSERT_EQ(places().pointer(), things().pointer());
  engine::BrowseConfig c = thing_table();
  c.tagging = engine::Tagging::Keep;
  c.tag_col = 2;
  h.script().key(keys::GREY_PLUS).key(keys::ESC);
  EXPECT_TRUE(run_table(c));

  engine::BrowseConfig p;
  p.procedure = "PlcTu";
  p.file = &places();
  p.key = PlaceRecord::BY_PLACE;
  p.page_rows = PAGE;
  p.columns = {engine::Column::text(3, rt::VarRef(PLC.PLACE), 10)};
  p.tagging = engine::Tagging::Keep;
  p.tag_col = 2;
  h.script().check([] { EXPECT_EQ(rt::screen().at(FIRST_ROW, 2).ch, ' ') << Headless::dump(); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(p));
  EXPECT_EQ(rt::tag_queue().count(places().tag_file()), 0);
  EXPECT_EQ(rt::tag_queue().count(things().tag_file()), 1);
  // Deleting the record takes its tag.
  things().get(rt::tag_queue().pointers(things().tag_file()).front());
  things().del();
  EXPECT_EQ(rt::tag_queue().count(things().tag_file()), 0);
}

// Builds a table that shows one group at a time. The header field edits THG.GRP, which is also the
// range field, so the value typed there chooses the records. The answer of confirm decides whether
// the list opens, the cursor stays or the table closes.
engine::BrowseConfig header_table(std::function<engine::HeaderStep(bool)> confirm, int position = 2) {
  engine::BrowseConfig c = thing_table();
  c.key = ThingRecord::BY_GRP;
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(THG.GRP);
  c.locator.reset();
  c.header = engine::HeaderField{{3, 3, "Show :", std::nullopt}, position, 3, 10, rt::Picture::text(10),
                                 rt::VarRef(THG.GRP), std::move(confirm)};
  return c;
}

TEST_F(TableExtension, TheHeaderFieldIsConfirmedByEnterAndCtrlEnterOnlyAndNamesItsHelpByPosition) {
  add_things({"Bed"}, "A");
  int asked = 0;
  engine::BrowseConfig c = header_table(
      [&asked](bool) {
        ++asked;
        return engine::HeaderStep::Confirmed;
      },
      3);
  THG.GRP = "A";
  // Neither key may call confirm, so the list is still empty at the check and Bed appears only
  // after the Enter below.
  h.script().keys({keys::TAB, keys::DOWN});
  h.script().check([&asked] {
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(row_name(1), "");
    EXPECT_EQ(kit::shown_help_label(), "Field2");
  });
  h.script().key(keys::ENTER);
  h.script().check([] { EXPECT_EQ(row_name(1), "Bed"); });
  h.script().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(asked, 1);
}

TEST_F(TableExtension, AHeaderStepCanKeepTheCursorInTheFieldOrLeaveTheTable) {
  add_things({"Bed"}, "A");
  std::vector<engine::HeaderStep> steps{engine::HeaderStep::Stay, engine::HeaderStep::Leave};
  std::size_t turn = 0;
  // Each call takes the next answer, so the script must give exactly as many Enters as there are
  // steps, two here.
  engine::BrowseConfig c = header_table([&](bool) { return steps[turn++]; });
  THG.GRP = "A";
  h.script().key(keys::ENTER);
  h.script().check([] { EXPECT_EQ(row_name(1), "") << "the list stays empty"; });
  h.script().key(keys::ENTER);  // Leave: the table closes without another key
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(turn, 2u);
  EXPECT_TRUE(h.script().done());
}

TEST_F(TableExtension, ARangePastItsFirstPageShowsOnlyItsOwnRecords) {
  // Group 0 sorts before A and group B after it, so foreign records lie at both ends of the range.
  // The range is asked for with a small a and must still find the records stored under A.
  add_things({"Apple", "Bed", "Cabinet", "Chair", "Desk", "Easel", "Fan"}, "A");
  add_things({"Gong", "Harp"}, "B");
  add_things({"Aardvark"}, "0");
  engine::BrowseConfig c = header_table([](bool) { return engine::HeaderStep::Confirmed; });
  THG.GRP = "a";
  h.script().key(keys::ENTER).key(keys::PGDN);
  h.script().check([] {
    EXPECT_EQ(page(), "Cabinet,Chair,Desk,Easel,Fan");
    EXPECT_EQ(bar_row(), 5);
  });
  h.script().key(keys::DOWN);
  h.script().check([] { EXPECT_EQ(row_name(5), "Fan") << "nothing of range B follows"; });
  h.script().key(keys::CTRL_PGUP);
  h.script().check([] { EXPECT_EQ(row_name(1), "Apple") << "nothing of range 0 comes before"; });
  h.script().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_table(c));
}

TEST_F(TableExtension, ALookupOverAnEmptyRangeLeavesAtOnceWithEsc) {
  add_things({"Bed"}, "A");
  engine::BrowseConfig c = thing_table();
  c.key = ThingRecord::BY_GRP;
  c.access = engine::Access::Range;
  c.range_field = rt::VarRef(THG.GRP);
  // Without a form nothing can be added, and on_open sets a group that no record has. No key is
  // scripted, so the table has to end by itself and leave Esc as the last key, as if the user had
  // left without a pick.
  c.form = nullptr;
  c.on_open = [] { THG.GRP = "Z"; };
  data::G.ACTION = data::action::PICK;
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
  EXPECT_EQ(rt::keyboard().last_key(), keys::ESC);
}

TEST_F(TableExtension, ARecordDeletedByAnotherCopyWhileShownIsDroppedFromThePage) {
  add_things({"Bed", "Chair", "Desk"});
  engine::BrowseConfig c = thing_table();
  // The record goes through a second connection while the table still shows it, so the page is out
  // of date when Enter is pressed.
  h.script().check([] {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("DATA/THING.db", &db), SQLITE_OK);
    // Waits up to two seconds for a lock held by another connection instead of failing at once
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM THING WHERE NAME = 'Bed'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  });
  h.script().key(keys::ENTER);
  h.script().check([] {
    EXPECT_EQ(page(), "Chair,Desk,,,");
    EXPECT_EQ(bar_row(), 1);
    EXPECT_EQ(rt::clip(Headless::text(6, 50, 20)), "") << "no form opened";
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
}

TEST_F(TableExtension, ADeleteOnTheLastPageShrinksItAndTheBarMovesUp) {
  add_things({"Apple", "Bed", "Cabinet", "Chair", "Desk", "Easel", "Fan"});
  engine::BrowseConfig c = thing_table();
  // The page is refreshed from its first row: one row shorter, the bar on
  // its new last row.
  h.script().keys({keys::CTRL_PGDN, keys::DEL, keys::ENTER});
  h.script().check([] {
    // The last page held Cabinet to Fan with the bar on Fan. With Fan gone four rows are left, and
    // the bar goes from row 5 to row 4.
    EXPECT_EQ(page(), "Cabinet,Chair,Desk,Easel,");
    EXPECT_EQ(bar_row(), 4);
  });
  h.script().key(keys::PGUP);
  h.script().check([] { EXPECT_EQ(row_name(1), "Apple"); });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
  EXPECT_EQ(thing_names().size(), 6u);
}

TEST_F(TableExtension, ABatchAddKeepsTheTotalsOfDecimalValuesToTheCent) {
  add_things({"Bed", "Chair"});
  for (auto [name, price] : {std::pair{"Bed", 0.10}, std::pair{"Chair", 0.20}}) {
    things().clear();
    THG.NAME = name;
    things().get(ThingRecord::BY_NAME);
    THG.PRICE = price;
    things().put();
  }
  engine::BrowseConfig c = thing_table();
  c.batch_add = true;
  engine::FormConfig f = thing_form();
  f.fields.push_back({4, 10, rt::Picture::numeric("#6.2"), rt::VarRef(THG.PRICE), nullptr, nullptr, ""});
  // The step holds its own copy of f and builds a new RecordForm from it for each request, since
  // one table run opens the form many times.
  c.form = [f](const engine::FormRequest& r) { return engine::RecordForm(f).run(r); };
  int64_t count = 0;
  double sum = 0;
  c.totals = engine::Totals{[] { return THG.PRICE.value(); },
                            {"PRICE"},
                            [&](const rt::Window&, int64_t n, double s) {
                              count = n;
                              sum = s;
                            }};
  h.script().key(engine::BATCH_ADD_KEY);
  h.script().text("Desk").keys({keys::ENTER, keys::ENTER}).text("0.70").key(keys::ENTER);
  h.script().text("Easel").keys({keys::ENTER, keys::ENTER}).text("0.05").key(keys::ENTER);
  h.script().key(keys::CTRL_ESC);
  h.script().check([&] {
    // The prices 0.10, 0.20, 0.70 and 0.05 make 1.05. The comparison is exact, and plain sums of
    // doubles such as 0.1 + 0.2 carry a tiny error, so the total has to be kept to the cent.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sum, 1.05);
  });
  // Changing the new record many times and deleting it leaves the sum exact.
  for (int i = 0; i < 20; ++i) {
    // The first Enter opens the form on the bar's record, the next two pass the name and the
    // amount. The price alternates between 0.30 and 0.10 and ends at 0.10, so the delete takes the
    // sum from 1.10 to 1.00.
    h.script().keys({keys::ENTER, keys::ENTER, keys::ENTER});
    clear_field(h.script(), 6);
    h.script().text(i % 2 ? "0.10" : "0.30").key(keys::ENTER);
  }
  h.script().keys({keys::DEL, keys::ENTER});
  h.script().check([&] {
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sum, 1.00);
  });
  h.script().key(keys::ESC);
  EXPECT_TRUE(run_table(c));
}

}  // namespace
}  // namespace inv::test
