// Notes of every kind of owner, and the dated tasks of an item with the one
// note they share.
#include <gtest/gtest.h>

#include "data/records/claims.h"
#include "data/records/company.h"
#include "data/records/dates.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/notes.h"
#include "data/working_storage.h"
#include "inventory/dates.h"
#include "links/notes.h"
#include "platform/kit/colours.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }
// The day a new task is expected to start on, 12/21/26 on screen; the tests count their dates from
// it.
const int32_t TODAY = day(2026, 12, 21);

// The notes form: the title on screen row 3, the text from row 5, column 10.
constexpr int TITLE_ROW = 3, TEXT_ROW = 5, TEXT_COL = 10;
// The dated-task table: list rows from screen row 6, the bottom line on row 20.
constexpr int TASK_ROW = 6, BOTTOM = 20;

class Notes : public InventorySet {};

// The titles are built from the records in working storage, so the test fills those buffers and
// stores nothing; owner id 7 has no note.
TEST_F(Notes, TheTitleNamesTheOwner) {
  struct Case {
    const char* owner;
    std::string title;
  };
  data::INV.set_DESCRIP("Lamp, brass");
  data::DAT.ITEMDATE = day(2026, 1, 5);
  data::DAT.DESCRIPTION = "Service";
  data::INS.TYPE = "Home";
  data::CLA.set_DESCRIPTION("Kitchen fire");
  data::COM.COMPANY = "Acme";
  // INVEN and ITEMLIST both take the item's description, and an unknown owner gets the bare word
  // Notes. The date is eight characters wide with a blank for a leading zero, which puts two
  // spaces before 1/05/26.
  const Case cases[] = {{"INVEN", "Notes: Lamp, brass"},        {"DATES", "Date Notes:  1/05/26 Service"},
                        {"INS", "Insurance Notes: Home"},       {"CLAIMS", "Claim Notes: Kitchen fire"},
                        {"ITEMLIST", "Claim Item Notes: Lamp, brass"}, {"COMPANY", "Company Notes: Acme"},
                        {"OTHER", "Notes"}};
  for (const Case& c : cases) {
    std::string title;
    // The script is queued before the form runs: the check reads the title while the form is open,
    // then Ctrl+Esc leaves it.
    s().check([&title] { title = shown(TITLE_ROW, 3, 76); }).key(keys::CTRL_ESC);
    EXPECT_TRUE(h.run([&] { links::NTESTP(c.owner, 7); }));
    EXPECT_EQ(title, c.title) << c.owner;
  }
  // Each form was cancelled during an add, so no note may remain.
  EXPECT_EQ(count("NOTES"), 0);
}

TEST_F(Notes, AnOwnerWithoutANoteStartsAnAddAndAnEmptyTextIsStored) {
  s().check([] {
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
    EXPECT_EQ(shown(TEXT_ROW, 3, 6), "Notes:");
  });
  // Saving at once, with nothing typed, must still write a record.
  s().key(keys::CTRL_ENTER);
  engine::FormResult r;
  EXPECT_TRUE(h.run([&] { r = links::NTESTP("INVEN", 3); }));
  EXPECT_TRUE(r.written());
  EXPECT_EQ(note("INVEN", 3), "");
  // The call leaves the owner's file and id in working storage, where later code can find them.
  EXPECT_EQ(data::G.NOTEFILE.clip(), "INVEN");
  EXPECT_EQ(data::G.NOTEID, 3);
}

TEST_F(Notes, AnExistingNoteIsChangedAndItsThirtyLinesHoldText) {
  add_note("INVEN", 3, "Bought in Rome");
  s().check([] {
    EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30));
    EXPECT_EQ(shown(TEXT_ROW, TEXT_COL, 63), "Bought in Rome");
  });
  // The window shows 14 lines; the memo has 30 of 63 characters.
  for (int i = 0; i < 40; ++i) s().key(keys::DOWN);
  s().key(keys::HOME).text("Last line").key(keys::CTRL_ENTER);
  EXPECT_TRUE(h.run([] { links::NTESTP("INVEN", 3); }));
  // Still one note: the save changed the existing record and did not add a second for the same
  // owner.
  EXPECT_EQ(count("NOTES"), 1);
  std::string text = note("INVEN", 3);
  EXPECT_EQ(text.substr(0, 14), "Bought in Rome");
  EXPECT_EQ(text.substr(29 * 63), "Last line");
}

class DatedTasks : public InventorySet {
 protected:
  // Loads the item into working storage first, as the table is opened for an item that is current
  // there.
  bool run_for(int32_t item) {
    load_item(item);
    return h.run([item] { inventory::DATTU(item); });
  }
  // Counts list rows from 1, so row(1) is screen row 6; it reads the description column only.
  static std::string row(int n) { return shown(TASK_ROW + n - 1, 16, 60); }
};

TEST_F(DatedTasks, ShowTheTasksOfTheItemTheTableWasOpenedForWhateverNoteWasOpenedLast) {
  int32_t a = add_item({"Lamp"});
  int32_t b = add_item({"Sofa"});
  add_task(a, day(2026, 3, 1), "Lamp task");
  // The last argument sets bit 0 of the task's flag, which the list shows as the done mark.
  add_task(b, day(2026, 6, 1), "Clean cover", 1);
  add_task(b, day(2026, 2, 1), "Warranty ends");
  data::G.NOTEID = a;  // the note of another item was opened last
  s().check([] {
    EXPECT_EQ(shown(3, 39, 5), "Dates");
    EXPECT_EQ(shown(5, 5, 4), "Date");
    EXPECT_EQ(shown(5, 16, 11), "Description");
    // The list runs by date: the February task comes first although it was added after the one of
    // June.
    EXPECT_EQ(Headless::text(TASK_ROW, 5, 8), " 2/01/26");
    EXPECT_EQ(row(1), "Warranty ends");
    EXPECT_EQ(row(2), "Clean cover");
    EXPECT_EQ(rt::screen().at(TASK_ROW, 76).ch, ' ');
    EXPECT_EQ(rt::screen().at(TASK_ROW + 1, 76).ch, rt::cp437_cell(251)) << "the done mark of bit 0";
    EXPECT_EQ(row(3), "");
  });
  // Tab leaves the date at today, 12/21/26, so Appraisal sorts behind both older tasks.
  s().key(keys::INS).key(keys::TAB).text("Appraisal").key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_for(b));
  EXPECT_EQ(tasks(b), (std::vector<std::string>{"Warranty ends", "Clean cover", "Appraisal"}));
  // The added task belongs to the item passed to the table, not to the one left in NOTEID.
  EXPECT_EQ(tasks(a), std::vector<std::string>{"Lamp task"});
}

TEST_F(DatedTasks, ANewTaskStartsTodayOnItsOwnRowFramedByDiamonds) {
  int32_t a = add_item({"Lamp"});
  add_task(a, day(2026, 3, 1), "Service");
  s().key(keys::INS);
  s().check([] {
    // The list holds one task, so the row being added is the second, screen row 7.
    int r = TASK_ROW + 1;
    EXPECT_EQ(rt::screen().at(r, 2).ch, rt::cp437_cell(4));
    EXPECT_EQ(rt::screen().at(r, 79).ch, rt::cp437_cell(4));
    EXPECT_EQ(shown(r, 5, 8), "12/21/26");
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  // Grey + moves the date on by a day; Alt+C opens the calendar on it.
  s().key(keys::GREY_PLUS).key(keys::alt('C')).key(keys::RIGHT).key(keys::ENTER);
  s().key(keys::TAB).text("Check").key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_for(a));
  // Finding the task also loads it into data::DAT, which the lines below read.
  ASSERT_TRUE(task(2));
  // One day from Grey + and one from Right in the calendar: 12/21 becomes 12/23.
  EXPECT_EQ(data::DAT.ITEMDATE, TODAY + 2);
  EXPECT_EQ(data::DAT.INVID, a);
  EXPECT_EQ(data::DAT.FLAG, 0);
}

TEST_F(DatedTasks, NotesOfANewTaskNeedItsDateAndDescriptionThenAddIt) {
  int32_t a = add_item({"Lamp"});
  add_task(a, day(2026, 3, 1), "Service");
  // The date is already filled in, so the missing description alone brings up the message.
  s().key(keys::INS).key(keys::alt('N'));
  s().check([] { EXPECT_TRUE(screen_has("Complete date and task before adding notes.")) << Headless::dump(); });
  s().key(keys::ENTER).key(keys::TAB).text("Insure").key(keys::alt('N'));
  s().check([] { EXPECT_EQ(shown(TITLE_ROW, 3, 76), "Date Notes: 12/21/26 Insure"); });
  s().text("Shared by all tasks").key(keys::CTRL_ENTER);
  // The form goes on changing the task it added; leaving it keeps the task.
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  // Ctrl+Esc cancels only the form; the task was stored when its note was opened and stays. Esc
  // then closes the table.
  s().key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run_for(a));
  EXPECT_EQ(tasks(a), (std::vector<std::string>{"Service", "Insure"}));
  // The note is kept under the item's id, not the task's, which is how the tasks of an item share
  // it.
  EXPECT_EQ(note("DATES", a), "Shared by all tasks");
}

TEST_F(DatedTasks, TwoTasksShareOneNoteTitledByTheTaskItWasOpenedFromAndDeletingATaskKeepsIt) {
  int32_t a = add_item({"Lamp"});
  add_task(a, day(2026, 3, 1), "Service");
  add_task(a, day(2026, 4, 1), "Appraisal");
  add_note("DATES", a, "Keep the receipts");
  s().key(keys::DOWN).key(keys::ENTER).key(keys::alt('N'));
  s().check([] {
    EXPECT_EQ(shown(TITLE_ROW, 3, 76), "Date Notes:  4/01/26 Appraisal");
    EXPECT_EQ(shown(TEXT_ROW, TEXT_COL, 63), "Keep the receipts");
  });
  // The first Ctrl+Esc closes the note, the second the task form under it.
  s().key(keys::CTRL_ESC).key(keys::CTRL_ESC);
  // Up returns to Service; Enter confirms the delete.
  s().key(keys::UP).key(keys::DEL).key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_for(a));
  EXPECT_EQ(tasks(a), std::vector<std::string>{"Appraisal"});
  EXPECT_EQ(note("DATES", a), "Keep the receipts");
  EXPECT_EQ(count("NOTES"), 1);
}

TEST_F(DatedTasks, TheBottomLineRemindsOfTheFormsKeysAndItsWordsWorkWithAClick) {
  int32_t a = add_item({"Lamp"});
  add_task(a, day(2026, 3, 1), "Service");
  add_note("DATES", a, "Keep the receipts");
  s().check([] {
    EXPECT_EQ(shown(BOTTOM, 2, 23), "Print tagged (√) report");
    EXPECT_EQ(shown(BOTTOM, 48, 12), "During Entry");
    EXPECT_EQ(rt::screen().at(BOTTOM, 60).ch, rt::cp437_cell(26));
    EXPECT_EQ(shown(BOTTOM, 62, 7), "(Notes)");
    EXPECT_EQ(shown(BOTTOM, 70, 10), "(Calendar)");
    // Column 62 is the bracket, so 63 holds the N and 64 the o; the same offset applies to the C
    // at 71.
    EXPECT_NE(Headless::attr(BOTTOM, 63), Headless::attr(BOTTOM, 64)) << "the N stands out";
    EXPECT_NE(Headless::attr(BOTTOM, 71), Headless::attr(BOTTOM, 72)) << "the C stands out";
  });
  // On the list (Notes) opens the note of the task under the bar...
  s().click(BOTTOM, 65);
  s().check([] { EXPECT_EQ(shown(TITLE_ROW, 3, 76), "Date Notes:  3/01/26 Service"); });
  s().key(keys::CTRL_ESC);
  // ... and (Calendar) its date in the calendar.
  s().click(BOTTOM, 74).key(keys::RIGHT).key(keys::ENTER);
  // The calendar opened on 3/01/26 and Right moved it a day; the list shows the new date at once.
  s().check([] { EXPECT_EQ(Headless::text(TASK_ROW, 5, 8), " 3/02/26") << Headless::dump(); });
  s().keys({keys::ENTER, keys::ENTER});
  // While a task is edited the words act on it.
  s().key(keys::INS).key(keys::TAB).text("Clean").click(BOTTOM, 65);
  // The title carries the date and description just entered for the new task, not those of a task
  // already on the list.
  s().check([] { EXPECT_EQ(shown(TITLE_ROW, 3, 76), "Date Notes: 12/21/26 Clean"); });
  s().key(keys::CTRL_ESC).key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run_for(a));
  EXPECT_EQ(tasks(a), (std::vector<std::string>{"Service", "Clean"}));
  ASSERT_TRUE(task(1));
  EXPECT_EQ(data::DAT.ITEMDATE, day(2026, 3, 2));
}

TEST_F(DatedTasks, TagsAreEmptiedWhenTheTableOpensAndClosesAndAltPPrintsTheTaggedTasks) {
  int32_t a = add_item({"Lamp"});
  int32_t first = add_task(a, day(2026, 3, 1), "Service");
  add_task(a, day(2026, 4, 1), "Appraisal");
  // A tag left over from earlier use; opening the table must drop it, so the first row shows no
  // mark.
  rt::tag_queue().tag(data::file::DATES.tag_file(), first);
  s().check([] { EXPECT_EQ(rt::screen().at(TASK_ROW, 4).ch, ' '); });
  // On the list Grey + tags the row under the bar, while in the task form the same key moves the
  // date.
  s().key(keys::GREY_PLUS);
  s().check([] { EXPECT_EQ(rt::screen().at(TASK_ROW, 4).ch, rt::cp437_cell(251)); });
  s().key(keys::alt('P'));
  s().check([] { EXPECT_TRUE(screen_has("Warning - No Printer Selected.")) << Headless::dump(); });
  s().key(keys::ENTER);
  s().check([] { EXPECT_TRUE(screen_has("Include report detail")) << Headless::dump(); });
  // Ctrl+Esc leaves the report's question and Esc the table, with the first task still tagged
  // until then.
  s().key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run_for(a));
  EXPECT_EQ(rt::tag_queue().count(data::file::DATES.tag_file()), 0);
}

}  // namespace
}  // namespace inv::test
