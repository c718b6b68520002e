// The record form's field loop, completion pass, writing, delete mode,
// lookups, date fields and the memory form, on the engine's test file.
#include <gtest/gtest.h>

#include "data/records/layout.h"
#include "data/working_storage.h"
#include "engine/browse/browse_table.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "engine/thing_file.h"
#include "platform/kit/boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/idle.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {
namespace {

// The form window: rows 5.., columns 41..; fields at window row 2 and 3, column 10.
std::string name_field() { return rt::clip(Headless::text(6, 50, 20)); }
// Window row 3 is screen row 5+3-1 = 7, and column 10 is 41+10-1 = 50.
std::string amount_field() { return rt::clip(Headless::text(7, 50, 6)); }

// Reduces the form's result to whether it wrote. Keys and checks must be queued in the script
// before run_form, because the form consumes them while it runs.
class RecordFormTest : public ThingFormTest {
 protected:
  // Loads a record as the table would and runs the form with the request.
  bool run_form(uint8_t action, const std::string& name, engine::FormConfig c = thing_form()) {
    return run_thing_form(action, name, std::move(c)).written();
  }
};

TEST_F(RecordFormTest, ShowsItsStatusLineAndButtons) {
  h.script().check([] {
    int row = rt::SCREEN_ROWS - kit::help_line_count();
    // The labels take 37 cells and the 43 blanks fill the row to 80, so leftovers from an earlier
    // line would show.
    EXPECT_EQ(Headless::text(row, 1, 80), " F1=Help │↕=select│" "F2=save│" "F7=cancel│" + std::string(43, ' '));
    std::string top = Headless::row_text(1);
    // Compares the order of the buttons, not their columns, so respacing them doesn't break the
    // test.
    EXPECT_LT(top.find("Cancel"), top.find("OK"));
    EXPECT_LT(top.find("OK"), top.find("Help"));
  });
  h.script().key(keys::ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, "Bed"));
}

TEST_F(RecordFormTest, EscRestoresAChangedFieldThenGoesBackThenCloses) {
  // Down leaves the name for the amount, which the typed 9 then changes.
  h.script().key(keys::DOWN).key(keys::HOME).text("9");
  // This Esc is spent on undoing the edit: the amount is 5 again and the form is still open.
  h.script().key(keys::ESC);
  h.script().check([] { EXPECT_EQ(amount_field(), "5"); });
  h.script().key(keys::ESC);  // back to the name
  h.script().key(keys::ESC);  // closes without writing
  EXPECT_FALSE(run_form(data::action::CHANGE, "Bed"));
  // A form closed without writing leaves the action as it was; after a save it is NONE, as the
  // Enter test below shows.
  EXPECT_EQ(data::G.ACTION, data::action::CHANGE);
  // The buffer is cleared and the record read again, so the 5 comes from the file and not from
  // what the form left in memory.
  things().clear();
  THG.NAME = "Bed";
  things().get(ThingRecord::BY_NAME);
  EXPECT_EQ(THG.AMOUNT, 5);
}

TEST_F(RecordFormTest, ShiftTabGoesBackAFieldButNeverClosesTheForm) {
  h.script().key(keys::TAB).key(keys::SHIFT_TAB);
  h.script().check([] { EXPECT_EQ(rt::screen().cursor_row(), 6) << "back on the name"; });
  h.script().key(keys::SHIFT_TAB);
  // Exactly one beep: the earlier Shift-Tab, which had a field to go back to, made none.
  h.script().check([&] { EXPECT_EQ(h.display().beeps(), 1) << "the first field has none before it"; });
  h.script().key(keys::CTRL_ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, "Bed"));
}

TEST_F(RecordFormTest, EnterThroughEveryFieldSaves) {
  h.script().key(keys::ENTER);
  // The amount still holds its old 5; emptying all 6 places keeps it from mixing with the 12.
  clear_field(h.script(), 6);
  // Enter on the last field runs the completion pass and saves, so no separate save key is needed.
  h.script().text("12").key(keys::ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, "Bed"));
  EXPECT_EQ(data::G.ACTION, data::action::NONE);
  things().clear();
  THG.NAME = "Bed";
  things().get(ThingRecord::BY_NAME);
  EXPECT_EQ(THG.AMOUNT, 12);
}

TEST_F(RecordFormTest, ADuplicateKeyKeepsTheFormOpenWithTheTypedValues) {
  engine::FormConfig c = thing_form();
  // The number becomes a third field so that a taken key can be typed. The fixture's things are
  // numbered from 1, so 1 is in use.
  c.fields.push_back({4, 10, rt::Picture::numeric("#6"), rt::VarRef(THG.ID), nullptr, nullptr, ""});
  // One Enter leaves the name and one the amount, which puts the 1 in the number field; the save
  // key then attempts the write.
  h.script().text("Lamp").keys({keys::ENTER, keys::ENTER}).text("1").key(keys::CTRL_ENTER);
  h.script().check([this] {
    EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30));
    EXPECT_EQ(name_field(), "Lamp");
    EXPECT_GE(h.display().beeps(), 1);
  });
  h.script().key(keys::CTRL_ESC);
  EXPECT_FALSE(run_form(data::action::ADD, "", c));
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed", "Chair"}));
  // The action is still ADD, so a caller can tell that nothing was added.
  EXPECT_EQ(data::G.ACTION, data::action::ADD);
}

TEST_F(RecordFormTest, DeleteModeAsksForEnter) {
  h.script().check([] {
    EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30));
    EXPECT_EQ(name_field(), "Bed");
  });
  // The x does nothing and Esc leaves, so Bed must still be there for the second run to delete.
  h.script().key('x').key(keys::ESC);
  EXPECT_FALSE(run_form(data::action::DELETE, "Bed"));
  EXPECT_EQ(thing_names().size(), 2u);
  h.script().key(keys::ENTER);
  EXPECT_TRUE(run_form(data::action::DELETE, "Bed"));
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Chair"}));
}

TEST_F(RecordFormTest, AWriteRuleRefusalShowsItsMessageAndWritesNothing) {
  engine::FormConfig c = thing_form();
  // The rule refuses whatever the action; the delete below is just the shortest way to reach it.
  c.rules.check = [](engine::RecordForm&, uint8_t) { return engine::Verdict::refuse("Not this one"); };
  // This Enter confirms the deletion, which calls the rule; the Enter after the check answers the
  // message.
  h.script().key(keys::ENTER);
  h.script().check([] { EXPECT_NE(Headless::dump().find("Not this one"), std::string::npos); });
  h.script().key(keys::ENTER);
  EXPECT_FALSE(run_form(data::action::DELETE, "Bed", c));
  EXPECT_EQ(data::G.ACTION, data::action::DELETE);
  EXPECT_EQ(thing_names().size(), 2u);
}

// The lookup table over the places.
void PLACELU() {
  // A plain function without arguments, as the lookup takes it. It lists PLC.PLACE, the same
  // buffer field the lookup is tied to.
  engine::BrowseConfig c;
  c.procedure = "PlcLu";
  c.file = &places();
  c.key = PlaceRecord::BY_PLACE;
  c.page_rows = 5;
  c.columns = {engine::Column::text(3, rt::VarRef(PLC.PLACE), 10)};
  engine::BrowseTable(std::move(c)).run();
}

TEST_F(RecordFormTest, ALookupCancelledInTheCompletionPassStopsOnItsField) {
  places().open_or_create();
  PLC.PLACE = "Wood";
  places().add();
  engine::FormConfig c = thing_form();
  // Ties together the file to search, its key, the buffer field holding the value and the table to
  // open when the value isn't found.
  engine::Lookup lookup{&places(), PlaceRecord::BY_PLACE, rt::VarRef(PLC.PLACE), PLACELU};
  c.fields.push_back({4, 10, rt::Picture::text(10), rt::VarRef(THG.GRP), nullptr,
                      [lookup](engine::RecordForm& f, bool validate) {
                        // With `validate` false the check passes at once, so the table opens only
                        // when the value is really being validated.
                        return !validate || engine::validate_lookup(f, rt::VarRef(THG.GRP), lookup);
                      },
                      ""});
  // Stone is not among the places, so the completion pass started by the last key has to open the
  // table.
  h.script().text("Lamp").keys({keys::ENTER, keys::ENTER}).text("Stone").key(keys::CTRL_ENTER);
  // The lookup table opens near the value; Esc leaves it without a pick.
  h.script().check([] { EXPECT_NE(Headless::dump().find("Wood"), std::string::npos); });
  h.script().key(keys::ESC);
  h.script().check([] {
    // Screen row 8 is window row 4, the group field. The typed value survives the cancelled
    // lookup, and the form is still adding.
    EXPECT_EQ(rt::clip(Headless::text(8, 50, 10)), "Stone");
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  // Picking Wood instead completes the pass and writes.
  h.script().key(keys::ENTER).key(keys::ENTER);
  // One run covers both halves: the first of the two Enters validates Stone again and reopens the
  // table, the second picks Wood. The group is the last field, so the pass then completes and
  // writes.
  EXPECT_TRUE(run_form(data::action::ADD, "", c));
  things().clear();
  THG.NAME = "Lamp";
  things().get(ThingRecord::BY_NAME);
  EXPECT_EQ(THG.GRP.clip(), "Wood");
}

TEST_F(RecordFormTest, ANotesKeyOnANewRecordAddsItFirstWhenItIsComplete) {
  engine::FormConfig c = thing_form();
  int notes_opened = 0;
  // The notes need a record that exists. On an add the handler stops at a blank name or a failed
  // add_now(); on an existing record it goes straight to the count.
  c.keys = {{keys::alt('N'), [&notes_opened](engine::RecordForm& f) {
               if (f.action() == data::action::ADD) {
                 if (THG.NAME.blank()) {
                   kit::MESSAGE("Complete the name first.");
                   return;
                 }
                 if (!f.add_now()) return;
               }
               ++notes_opened;
             }}};
  // The name is still blank, so the key brings the message and Enter dismisses it.
  h.script().key(keys::alt('N')).key(keys::ENTER);  // the message: nothing added
  h.script().text("Lamp").key(keys::alt('N'));
  h.script().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  h.script().key(keys::CTRL_ESC);
  // False although Lamp is in the file: the add happened in the key handler, and the form itself
  // was then cancelled. The action CHANGE tells that the record exists.
  EXPECT_FALSE(run_form(data::action::ADD, "", c));
  EXPECT_EQ(notes_opened, 1);
  EXPECT_EQ(thing_names(), (std::vector<std::string>{"Bed", "Chair", "Lamp"}));
  EXPECT_EQ(data::G.ACTION, data::action::CHANGE);
}

TEST_F(RecordFormTest, DateFieldsMoveByADayWithGreyPlusAndMinus) {
  // The last day of a year, so the steps cross into the next: 1 January, 2 January, then back to 1
  // January 2027.
  int32_t date = rt::day_number(2026, 12, 31);
  engine::FormConfig c = thing_form();
  c.model = engine::FormModel::Memory;
  c.file = nullptr;
  // The field works directly on the local `date`, which must outlive the run.
  c.fields = {{2, 10, rt::Picture::short_date(), rt::VarRef(date), &date, nullptr, ""}};
  h.script().keys({keys::GREY_PLUS, keys::GREY_PLUS, keys::GREY_MINUS});
  h.script().check([] { EXPECT_EQ(Headless::text(6, 50, 8), rt::format_short_date(rt::day_number(2027, 1, 1))); });
  h.script().key(keys::CTRL_ENTER);
  bool done = false;
  EXPECT_TRUE(h.run([&] { done = engine::RecordForm(std::move(c)).run().written(); }));
  EXPECT_TRUE(done);
  EXPECT_EQ(date, rt::day_number(2027, 1, 1));
}

TEST_F(RecordFormTest, AMemoryFormEndsWithF2AndIsAbandonedWithF7) {
  std::string text = "old";
  // Builds a fresh configuration for each of the two runs; both edit the same `text`, which is
  // captured by reference.
  auto memory_form = [&text] {
    engine::FormConfig c;
    c.procedure = "TstM";
    c.model = engine::FormModel::Memory;
    c.place = [](const engine::FormRequest&) { return rt::Rect{5, 41, 6, 38}; };
    c.fields = {{2, 10, rt::Picture::text(20), rt::VarRef(text, 20), nullptr, nullptr, ""}};
    return c;
  };
  // Set beforehand to show that a memory form leaves the message line alone, unlike a record form.
  kit::message_line() = "kept";
  h.script().check([] {
    int row = rt::SCREEN_ROWS - kit::help_line_count();
    EXPECT_EQ(Headless::row_text(row), " F1=Help│↕=select│" "F2=done│" "F7=cancel│");
    EXPECT_EQ(kit::message_line(), "kept");
  });
  clear_field(h.script(), 20);
  h.script().text("new").key(keys::CTRL_ENTER);
  bool done = false;
  EXPECT_TRUE(h.run([&] { done = engine::RecordForm(memory_form()).run().written(); }));
  EXPECT_TRUE(done);
  // Clipped because the field may leave blanks up to its width of 20.
  EXPECT_EQ(rt::clip(text), "new");
  // `done` is still true from the first run, so the false below can only come from this one.
  h.script().key(keys::CTRL_ESC);
  EXPECT_TRUE(h.run([&] { done = engine::RecordForm(memory_form()).run().written(); }));
  EXPECT_FALSE(done);
  EXPECT_EQ(data::G.ACTION, data::action::NONE);
}

TEST_F(RecordFormTest, AMemoryFormsDoneStepCanKeepItOpenOnAnotherField) {
  std::string first = "a", second = "b";
  int done_calls = 0;
  engine::FormConfig c;
  c.procedure = "TstM";
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{5, 41, 6, 38}; };
  c.fields = {{2, 10, rt::Picture::text(10), rt::VarRef(first, 10), nullptr, nullptr, ""},
              {3, 10, rt::Picture::text(10), rt::VarRef(second, 10), nullptr, nullptr, ""}};
  // The first pass refuses and sends the cursor back to the first field; the second ends.
  c.done = [&done_calls](engine::RecordForm& f) {
    if (++done_calls > 1) return true;
    f.go_to(2);
    return false;
  };
  // Enter first moves to the second field, so finding the cursor on row 6 proves that go_to moved
  // it.
  h.script().keys({keys::ENTER, keys::CTRL_ENTER}).check([] {
    EXPECT_EQ(rt::screen().cursor_row(), 6) << "back on the first field";
  });
  h.script().keys({keys::ENTER, keys::ENTER});  // Enter on the last field is a completion pass too
  bool done = false;
  EXPECT_TRUE(h.run([&] { done = engine::RecordForm(std::move(c)).run().written(); }));
  EXPECT_TRUE(done);
  EXPECT_EQ(done_calls, 2);
}

}  // namespace
}  // namespace inv::test
