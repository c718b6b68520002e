// The claim's lines below its heading: each line's item, purpose and amount
// with the count and "Total Claim" as lines change; the line form that picks
// its item first, shows the item's figures, notes a policy that differs and
// refuses an item already claimed; notes of a new line; a line whose item is
// gone; and the print command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/claims.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/working_storage.h"
#include "insurance/claims.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

// The line table's rows from screen row 9 (tag mark at column 7), its totals
// on row 18; the line form's window from screen row 7; the item lookup's
// rows from screen row 7.
constexpr int LINES = 9, TOTALS_ROW = 18, PICKER = 7;
constexpr int PURPOSE_ROW = 10, AMOUNT_ROW = 12;
std::string line_row(int n) { return shown(LINES + n - 1, 7, 66); }
std::string totals() { return shown(TOTALS_ROW, 2, 71); }

class ClaimLines : public InventorySet {
 protected:
  // A claim against Home with the items of the tests, no lines yet.
  void SetUp() override {
    home = add_policy("Home");
    auto_policy = add_policy("Auto");
    fridge = add_item({.description = "Refrigerator", .quantity = 1, .value = 600, .cost = 550, .insured = 700,
                       .policy = "Home", .policy_id = home, .date = rt::day_number(2019, 3, 14)});
    kettle = add_item({.description = "Kettle", .quantity = 2, .value = 30.5, .cost = 25, .policy = "Home",
                       .policy_id = home});
    toaster = add_item({.description = "Toaster", .value = 20});
    claim_id = add_claim_record({.policy = home, .description = "Kitchen fire"});
  }
  bool run_lines() {
    load_claim(claim_id);
    return h.run([] { insurance::ITETU(); });
  }
  int32_t home = 0, auto_policy = 0, fridge = 0, kettle = 0, toaster = 0, claim_id = 0;
};

TEST_F(ClaimLines, ShowEachItemPurposeAndAmountWithTotalsThatFollowEveryChange) {
  add_line(claim_id, toaster, 41, "Repair");
  add_line(claim_id, fridge, 600);
  add_line(claim_id, 99, 10, "Clean");  // its item is gone
  s().check([] {
    EXPECT_EQ(line_row(1), "                                             Clean           10.00");
    EXPECT_EQ(line_row(2), "  Refrigerator                               Replace        600.00");
    EXPECT_EQ(line_row(3), "  Toaster                                    Repair          41.00");
    EXPECT_EQ(totals(), "      3 Items                           Total Claim              651.00");
  });
  // A new line: the item first (Kettle is the first by type), its unit
  // value as the amount, then the purpose.
  s().key(keys::INS);
  s().check([] { EXPECT_EQ(shown(PICKER, 20, 40), "Misc             Kettle"); });
  s().key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(shown(AMOUNT_ROW, 13, 30), "Claim Amount  :       30.50");
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  s().keys({keys::RIGHT, keys::RIGHT, keys::CTRL_ENTER});
  s().check([] {
    EXPECT_EQ(line_row(1), "  Kettle                                     Repair          30.50");
    EXPECT_EQ(totals(), "      4 Items                           Total Claim              681.50");
  });
  // Changed: the new amount counts once, the old one no more.
  s().keys({keys::ENTER, keys::DOWN}).text("35").key(keys::ENTER);
  s().check([] { EXPECT_EQ(totals(), "      4 Items                           Total Claim              686.00"); });
  s().keys({keys::DOWN, keys::DEL, keys::ENTER});
  s().check([] { EXPECT_EQ(totals(), "      3 Items                           Total Claim               86.00"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_lines());
  ASSERT_TRUE(line(4));
  EXPECT_EQ(data::ITE.CLAID, claim_id);
  EXPECT_EQ(data::ITE.INVID, kettle);
  EXPECT_EQ(data::ITE.DESCRIPA.clip(), "Kettle");
  EXPECT_EQ(data::ITE.TASK.clip(), "Repair");
  EXPECT_EQ(data::ITE.AMOUNT, 35);
  EXPECT_FALSE(line(2)) << "the refrigerator's line was deleted";
}

TEST_F(ClaimLines, TheLineFormShowsTheItemsFiguresAndNotesAPolicyOtherThanTheClaims) {
  int32_t car = add_item({.description = "Car radio", .quantity = 3, .value = 12.25, .cost = 10, .insured = 40,
                          .policy = "Auto", .policy_id = auto_policy});
  add_line(claim_id, kettle, 61);
  // The car radio is insured under another policy: said, and it can be claimed.
  s().key(keys::INS).key(keys::ENTER);
  s().check([] {
    EXPECT_TRUE(Headless::screen_has("Note: mismatched item insurance and claim policy")) << Headless::dump();
  });
  s().key(keys::ENTER);
  s().check([] {
    struct At {
      int row, col;
      std::string text;
    };
    const At at[] = {{8, 13, "Car radio"},
                     {PURPOSE_ROW, 13, "Claim Purpose :         Replace Repair Clean Finish Other"},
                     {AMOUNT_ROW, 13, "Claim Amount  :       12.25"},
                     {14, 13, "Quantity :        3                 Cost   :       $10.00"},
                     {15, 13, "Value    :       $36.75     Insured Amount :       $40.00"},
                     {16, 24, "Purchase                  :  /  /"},
                     {20, 13, "Notes   Attach"}};
    // Inside the box, which ends at column 71.
    for (const At& a : at) EXPECT_EQ(shown(a.row, a.col, 71 - a.col), a.text) << a.text;
  });
  s().key(keys::CTRL_ENTER);
  // An item insured under the claim's policy, and one without insurance: no
  // word. The lookup by type: car radio, kettle, refrigerator, toaster.
  for (int n : {3, 4}) {
    s().key(keys::INS);
    for (int i = 1; i < n; ++i) s().key(keys::DOWN);
    s().key(keys::ENTER);
    s().check([] { EXPECT_FALSE(Headless::screen_has("mismatched")) << Headless::dump(); });
    s().key(keys::CTRL_ESC);
  }
  s().key(keys::ESC);
  EXPECT_TRUE(run_lines());
  EXPECT_EQ(lines_of(claim_id).size(), 2u);
  ASSERT_TRUE(line(2));
  EXPECT_EQ(data::ITE.INVID, car);
}

TEST_F(ClaimLines, AnItemOnAnyClaimIsRefusedAndTheFormStays) {
  int32_t other = add_claim_record({.policy = home, .description = "Burglary"});
  add_line(other, fridge, 600);
  add_line(claim_id, kettle, 61);
  // The kettle is on this claim, the refrigerator on the other.
  for (int down : {0, 1}) {
    s().key(keys::INS);
    for (int i = 0; i < down; ++i) s().key(keys::DOWN);
    s().keys({keys::ENTER, keys::RIGHT, keys::CTRL_ENTER});
    s().check([] {
      EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30));
      EXPECT_EQ(shown(PURPOSE_ROW, 13, 15), "Claim Purpose :") << "the form stays";
    });
    s().key(keys::CTRL_ESC);
  }
  s().key(keys::ESC);
  EXPECT_TRUE(run_lines());
  EXPECT_EQ(count("ITEMLIST"), 2);
}

TEST_F(ClaimLines, NotesOfANewLineNeedItsPurposeThenStoreItFirst) {
  add_line(claim_id, fridge, 600);
  s().keys({keys::INS, keys::ENTER, keys::alt('N')});
  s().check([] { EXPECT_TRUE(Headless::screen_has("Select Task before adding notes.")) << Headless::dump(); });
  s().keys({keys::ENTER, keys::RIGHT, keys::alt('N')});
  s().check([] { EXPECT_EQ(shown(3, 3, 76), "Claim Item Notes: Kettle"); });
  s().text("Scorched base").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  s().key(keys::CTRL_ESC);
  s().check([] { EXPECT_EQ(totals(), "      2 Items                           Total Claim              630.50"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_lines());
  ASSERT_TRUE(line(2));
  EXPECT_EQ(data::ITE.TASK.clip(), "Replace");
  EXPECT_EQ(note("ITEMLIST", 2), "Scorched base");
}

TEST_F(ClaimLines, ALineWhoseItemIsGoneIsNotChangedButCanBeDeleted) {
  int32_t gone = add_line(claim_id, 99, 10, "Clean");
  add_note("ITEMLIST", gone, "Receipt lost");
  s().key(keys::ENTER);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Item not found in INVEN file")) << Headless::dump(); });
  s().key(keys::ENTER);
  s().check([] { EXPECT_EQ(line_row(1), "                                             Clean           10.00"); });
  s().key(keys::DEL);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Item not found in INVEN file")) << Headless::dump(); });
  s().key(keys::ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30)); });
  s().key(keys::ENTER);
  // The table is empty: an add starts, and its item lookup is left.
  s().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_lines());
  EXPECT_FALSE(line(gone));
  EXPECT_EQ(note("ITEMLIST", gone), "<none>");
}

TEST_F(ClaimLines, CtrlPOrItsWordPrintsTheClaim) {
  add_line(claim_id, fridge, 600);
  // No printer is selected in this inventory: the report says so, then goes on.
  // A pause is never taken by the report's keyboard polls: the checks wait for the routing.
  s().key(keys::ctrl('P')).key(keys::ENTER).pause(1);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Direct the report output to:")) << Headless::dump(); });
  s().key(keys::ESC);
  s().check([] { EXPECT_EQ(line_row(1), "  Refrigerator                               Replace        600.00"); });
  s().click(20, 5).key(keys::ENTER).pause(1);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Direct the report output to:")) << Headless::dump(); });
  s().keys({keys::ESC, keys::ESC});
  EXPECT_TRUE(run_lines());
}

}  // namespace
}  // namespace inv::test
