// Files -> Claims: the claim list with each claim's policy, the claim form
// that takes its policy first, its heading and notes, the claim's lines once
// the heading is stored, and the delete that takes the lines and every note.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/itemlist.h"
#include "data/working_storage.h"
#include "insurance/claims.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }
// The claim list's rows from screen row 6; the claim form's fields (its
// window from screen row 2); the line table's totals on screen row 18.
constexpr int LIST = 6;
// Two fields share a screen row: overhead sits on the date's row and profit on the tax rate's. A
// row alone therefore does not tell which field has the cursor, and the checks pass a column too.
constexpr int DESCRIPTION_ROW = 4, DATE_ROW = 5, OVERHEAD_ROW = 5, TAX_ROW = 6, PROFIT_ROW = 6;
constexpr int LEFT_FIELD = 13, RIGHT_FIELD = 49, TOTALS_ROW = 18;
// The field being edited has the cursor.
bool edited(int row, int col) {
  // The 31 columns of slack let the cursor stand anywhere in the typed text. A left field then
  // covers columns 13 to 44, which stops short of 49, so a cursor in a right field is never taken
  // for one in the left field of its row.
  const rt::Screen& screen = rt::screen();
  return screen.cursor_visible() && screen.cursor_row() == row && screen.cursor_col() >= col &&
         screen.cursor_col() <= col + 31;
}

// Each test first adds its records and queues keys and checks through s(); nothing of that script
// is played until run_table() or open_form() starts the screen. The checks then run between the
// keys, at the point where they were queued. Expectations on records come after the run, and they
// read the shared buffers data::CLA and data::INS, so a record has to be loaded by claim() or
// policy() first.
class Claims : public InventorySet {
 protected:
  bool run_table() { return h.run([] { insurance::CLATU(); }); }
  // Adds the policy, loads it into the shared buffer data::INS, sets its number there and writes
  // the buffer back. The load has to come before the assignment, since put() writes what the
  // buffer holds. It is checked with EXPECT_TRUE because GoogleTest's ASSERT macros cannot be used
  // in a function that returns a value.
  int32_t policy_with_number(const std::string& type, const std::string& number) {
    int32_t id = add_policy(type);
    EXPECT_TRUE(policy(id));
    data::INS.POLICY = number;
    data::file::INS.put();
    return id;
  }
};

TEST_F(Claims, TheListShowsEachClaimsDatePolicyAndDescriptionAndABlankPolicyWhenItIsGone) {
  int32_t home = add_policy("Home");
  int32_t auto_policy = add_policy("Auto");
  add_claim_record({.policy = home, .description = "Kitchen fire", .date = day(2026, 11, 2)});
  // Only policies 1 and 2 exist, so 9 stands for a policy that is gone.
  add_claim_record({.policy = 9, .description = "Lost ring", .date = day(2026, 12, 1)});
  add_claim_record({.policy = auto_policy, .description = "Hail on the roof of the car", .date = day(2026, 6, 15)});
  s().check([] {
    EXPECT_EQ(shown(3, 36, 10), "Claim List");
    EXPECT_EQ(Headless::text(5, 2, 46), "Date     Policy                    Description");
    // The claims were added in the order November, December, June and are listed by date, so June
    // comes first. A month of one digit is padded with a blank, not a zero.
    EXPECT_EQ(shown(LIST, 2, 78), " 6/15/26 Auto                      Hail on the roof of the car");
    EXPECT_EQ(shown(LIST + 1, 2, 78), "11/02/26 Home                      Kitchen fire");
    EXPECT_EQ(shown(LIST + 2, 2, 78), "12/01/26                           Lost ring");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(Claims, ANewClaimTakesItsPolicyFirstThenItsHeadingInOrderAndOpensItsLines) {
  policy_with_number("Auto", "AU-77");
  policy_with_number("Home", "HO-1234");
  // The empty list starts a claim, which opens the policy lookup first.
  s().check([] { EXPECT_TRUE(Headless::screen_has("Insurance")) << Headless::dump(); });
  // Home is the second policy in the lookup. Moving down to it shows that the claim takes the row
  // picked and not simply the first one; the stored INSID of 2 confirms it at the end.
  s().keys({keys::DOWN, keys::ENTER});
  s().check([] {
    EXPECT_EQ(shown(3, 3, 19), "Itemized Claim List");
    EXPECT_EQ(shown(3, 41, 38), "Policy :Home");
    EXPECT_EQ(shown(4, 45, 34), "No :HO-1234");
    EXPECT_EQ(shown(DATE_ROW, 3, 60), "Date     :  /  /                    Overhead : 0.0 %");
    EXPECT_EQ(shown(TAX_ROW, 3, 60), "Tax Rate : 0.0%                       Profit : 0.0 %");
    EXPECT_EQ(shown(20, 3, 16), "Notes   Calendar");
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
    EXPECT_TRUE(edited(DESCRIPTION_ROW, LEFT_FIELD));
  });
  // Description, date, overhead, tax rate, profit; Enter on the last stores.
  s().text("Kitchen fire").key(keys::ENTER);
  // Enter goes across before it goes down: date on the left, overhead on the right of the same
  // row, then tax rate on the left and profit on the right of the next.
  s().check([] { EXPECT_TRUE(edited(DATE_ROW, LEFT_FIELD)); });
  s().text("11/02/26").key(keys::ENTER);
  s().check([] { EXPECT_TRUE(edited(OVERHEAD_ROW, RIGHT_FIELD)); });
  s().text("10").key(keys::ENTER);
  s().check([] { EXPECT_TRUE(edited(TAX_ROW, LEFT_FIELD)); });
  s().text("5").key(keys::ENTER);
  s().check([] { EXPECT_TRUE(edited(PROFIT_ROW, RIGHT_FIELD)); });
  s().text("7.5").key(keys::ENTER);
  // Stored: the lines below the heading, empty (the item lookup has nothing
  // to pick), and they stay open for their own commands.
  s().check([] {
    EXPECT_EQ(shown(TOTALS_ROW, 2, 71), "      0 Items                           Total Claim                0.00");
    EXPECT_EQ(shown(20, 3, 53), "Print claim    Add items    Remove tagged (√) items");
    EXPECT_EQ(shown(3, 41, 38), "Policy :Home") << "the heading stays above them";
  });
  // The first Esc leaves the lines and returns to the list, the second leaves the list and ends
  // the run.
  s().key(keys::ESC);
  s().check([] { EXPECT_EQ(shown(LIST, 2, 78), "11/02/26 Home                      Kitchen fire"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_table());
  ASSERT_TRUE(claim(1));
  EXPECT_EQ(data::CLA.INSID, 2);
  EXPECT_EQ(rt::clip(data::CLA.DESCRIPTION()), "Kitchen fire");
  EXPECT_EQ(data::CLA.DATE, day(2026, 11, 2));
  // Percentages are held as whole tenths: 10 typed is 100, 5 is 50 and 7.5 is 75.
  EXPECT_EQ(data::CLA.OVERHEAD.scaled, 100);
  EXPECT_EQ(data::CLA.TAXES.scaled, 50);
  EXPECT_EQ(data::CLA.PROFIT.scaled, 75);
}

TEST_F(Claims, WithoutAPolicyPickedNothingIsStored) {
  add_policy("Home");
  // The empty list has already opened the policy lookup, so this Esc gives up the new claim before
  // its form is reached.
  s().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_EQ(count("CLAIMS"), 0);
}

struct PercentageCase {
  const char* typed;
  bool taken;
  // For a refused entry this is the 5.0 % the claim was set up with, 50 tenths, and not anything
  // derived from the typed text.
  int64_t stored;  // tenths
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PercentageCase. Without it a case would be shown as raw bytes, among them the value of a
// pointer.
void PrintTo(const PercentageCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class ClaimPercentages : public Claims, public ::testing::WithParamInterface<PercentageCase> {};

TEST_P(ClaimPercentages, OnlyThoseFromZeroTo99Point9CanBeEntered) {
  const PercentageCase& c = GetParam();
  int32_t home = add_policy("Home");
  add_claim_record({.policy = home, .description = "Storm", .date = day(2026, 3, 1), .overhead = 5});
  // Loads the claim into data::CLA, the record that the form opened below with CHANGE works on.
  ASSERT_TRUE(claim(1));
  // Two steps down lead from the description past the date to the overhead.
  s().keys({keys::DOWN, keys::DOWN}).text(c.typed).key(keys::ENTER);
  if (!c.taken) {
    // Refused at once, saying what the field takes; the cursor stays.
    s().check([] { EXPECT_TRUE(Headless::screen_has("Type a number from 0.0 to 99.9.")) << Headless::dump(); });
    s().key(keys::ENTER);
  }
  // An accepted value lets Enter move on to the next field, so the cursor is still in the overhead
  // only after a refusal. Capturing c by reference is sound because the parameter outlives the
  // run.
  s().check([&c] { EXPECT_EQ(edited(OVERHEAD_ROW, RIGHT_FIELD), !c.taken) << Headless::dump(); });
  // Stored, the lines open (and their empty item lookup); Esc leaves them.
  s().key(c.taken ? keys::CTRL_ENTER : keys::CTRL_ESC);
  if (c.taken) s().key(keys::ESC);
  const engine::FormResult r = open_form(insurance::CLAF, data::action::CHANGE);
  EXPECT_EQ(r.written(), c.taken);
  EXPECT_EQ(h.display().beeps() > 0, !c.taken);
  // Reads the claim again, so that the overhead compared is the one in the file and not what the
  // form left in the buffer.
  ASSERT_TRUE(claim(1));
  EXPECT_EQ(data::CLA.OVERHEAD.scaled, c.stored);
}

// The cases sit on both sides of each limit: 99.9 is the highest value taken and 100 is one tenth
// above it, 0 is the lowest and -0.1 is one tenth below.
INSTANTIATE_TEST_SUITE_P(Typed, ClaimPercentages,
                         ::testing::Values(PercentageCase{"99.9", true, 999}, PercentageCase{"0", true, 0},
                                           PercentageCase{"100", false, 50}, PercentageCase{"-5", false, 50},
                                           PercentageCase{"-0.1", false, 50}));

TEST_F(Claims, NotesOfANewClaimNeedItsDescriptionAndDateThenStoreItFirst) {
  add_policy("Home");
  s().key(keys::ENTER).key(keys::alt('N'));
  s().check([] { EXPECT_TRUE(Headless::screen_has("Complete Description and Date first.")) << Headless::dump(); });
  s().key(keys::ENTER).text("Storm").key(keys::alt('N'));
  s().check([] { EXPECT_TRUE(Headless::screen_has("Complete Description and Date first.")) << Headless::dump(); });
  // The first Enter closes the message and the second moves from the description to the date.
  // Alt+N then works from within the date field, without Enter having confirmed the date.
  s().key(keys::ENTER).key(keys::ENTER).text("12/01/26").key(keys::alt('N'));
  s().check([] { EXPECT_EQ(shown(3, 3, 76), "Claim Notes: Storm"); });
  s().text("Roof tiles blown off").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  // Ctrl+Esc abandons the form, yet the claim is in the list afterwards, because opening its notes
  // had already stored it.
  s().key(keys::CTRL_ESC);
  s().check([] { EXPECT_EQ(shown(LIST, 2, 78), "12/01/26 Home                      Storm"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_table());
  ASSERT_TRUE(claim(1));
  EXPECT_EQ(data::CLA.DATE, day(2026, 12, 1));
  EXPECT_EQ(note("CLAIMS", 1), "Roof tiles blown off");
}

TEST_F(Claims, AClaimWithNeitherDescriptionNorDateIsNotStoredAndTheCalendarGivesADate) {
  // Such a claim would stand in no order of the claim list.
  add_policy("Home");
  s().key(keys::ENTER).key(keys::CTRL_ENTER);
  s().check(
      [] { EXPECT_TRUE(Headless::screen_has("Enter a description or a date for the claim.")) << Headless::dump(); });
  s().key(keys::ENTER);
  s().check([] { EXPECT_TRUE(edited(DATE_ROW, LEFT_FIELD)); });
  // Alt+C: the calendar opens on the date (today, 21 December 2026, for none);
  // a day on, Enter takes it.
  s().key(keys::alt('C')).key(keys::RIGHT).key(keys::ENTER);
  s().check([] { EXPECT_EQ(shown(DATE_ROW, LEFT_FIELD, 8), "12/22/26"); });
  // Ctrl+Enter stores the claim, now that it has a date, and opens its lines; one Esc leaves those
  // and the next leaves the list.
  s().key(keys::CTRL_ENTER).key(keys::ESC).key(keys::ESC);
  EXPECT_TRUE(run_table());
  ASSERT_TRUE(claim(1));
  EXPECT_EQ(data::CLA.DATE, day(2026, 12, 22));
  EXPECT_EQ(rt::clip(data::CLA.DESCRIPTION()), "");
}

TEST_F(Claims, AStoredClaimShowsItsPolicyAndItsLinesBelowItsHeading) {
  int32_t home = add_policy("Home");
  int32_t fridge = add_item({.description = "Refrigerator", .value = 600});
  int32_t toaster = add_item({.description = "Toaster", .value = 20});
  add_claim_record({.policy = home, .description = "Kitchen fire", .date = day(2026, 11, 2)});
  add_claim_record({.policy = 7, .description = "Lost ring", .date = day(2026, 12, 2)});
  // The toaster is added first but listed second, as the lines are shown by item description. Its
  // 400 differs from the item's value of 20, so the total of 1,000.25 can only come from the
  // amounts of the lines.
  add_line(1, toaster, 400);
  add_line(1, fridge, 600.25);
  s().key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(shown(3, 41, 38), "Policy :Home");
    EXPECT_EQ(shown(DESCRIPTION_ROW, 3, 40), "Claim    :Kitchen fire");
  });
  s().key(keys::CTRL_ENTER);
  s().check([] {
    EXPECT_EQ(shown(9, 7, 66), "  Refrigerator                               Replace        600.25");
    EXPECT_EQ(shown(10, 7, 66), "  Toaster                                    Replace        400.00");
    EXPECT_EQ(shown(TOTALS_ROW, 2, 71), "      2 Items                           Total Claim            1,000.25");
  });
  // The claim whose policy is gone shows a blank policy.
  s().key(keys::ESC).key(keys::DOWN).key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(shown(3, 41, 38), "Policy :");
    EXPECT_EQ(shown(4, 45, 34), "No :");
  });
  s().key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run_table());
}

TEST_F(Claims, DeletingAClaimTakesItsLinesTheirNotesAndItsNotesAndNothingElse) {
  int32_t home = add_policy("Home");
  int32_t a = add_item({.description = "Armchair"});
  int32_t b = add_item({.description = "Bookcase"});
  int32_t c = add_item({.description = "Cabinet"});
  add_claim_record({.policy = home, .description = "Flood", .date = day(2026, 1, 5)});
  add_claim_record({.policy = home, .description = "Fire", .date = day(2026, 2, 5)});
  int32_t la = add_line(1, a, 100);
  int32_t lb = add_line(1, b, 200);
  int32_t lc = add_line(2, c, 300);
  // The notes are numbered like their lines, 1 to 3, so the note that survives can be told from
  // the two that must go.
  for (int32_t l : {la, lb, lc}) add_note("ITEMLIST", l, "Line " + std::to_string(l));
  add_note("CLAIMS", 1, "Flood claim");
  add_note("CLAIMS", 2, "Fire claim");
  // The list opens on its first row, which is Flood, the earlier of the two dates. Del only shows
  // the claim and asks; the Enter after the check deletes it.
  s().key(keys::DEL);
  s().check([] {
    EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30));
    EXPECT_EQ(shown(DESCRIPTION_ROW, 3, 40), "Claim    :Flood");
  });
  s().key(keys::ENTER);
  s().check([] { EXPECT_EQ(shown(LIST, 2, 78), " 2/05/26 Home                      Fire"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_table());
  EXPECT_FALSE(claim(1));
  EXPECT_TRUE(lines_of(1).empty());
  EXPECT_EQ(note("ITEMLIST", la), "<none>");
  EXPECT_EQ(note("ITEMLIST", lb), "<none>");
  EXPECT_EQ(note("CLAIMS", 1), "<none>");
  EXPECT_TRUE(claim(2));
  EXPECT_EQ(lines_of(2), std::vector<int32_t>{lc});
  EXPECT_EQ(note("ITEMLIST", lc), "Line 3");
  EXPECT_EQ(note("CLAIMS", 2), "Fire claim");
  // The items themselves outlast the claim, including the two whose lines went with it.
  EXPECT_TRUE(item(a) && item(b) && item(c));
}

}  // namespace
}  // namespace inv::test
