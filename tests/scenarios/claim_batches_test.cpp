// "Add items" and "Remove tagged" on the claim's lines: the items of the
// claim's own policy type that are on no claim, each for its value times its
// quantity; the tagged lines removed with their notes; the totals again
// without leaving the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/claims.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "insurance/claims.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"
#include "support/plain_sql.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

constexpr int LINES = 9, TOTALS_ROW = 18;
std::string line_row(int n) { return shown(LINES + n - 1, 7, 66); }
std::string totals() { return shown(TOTALS_ROW, 2, 71); }

class ClaimBatches : public InventorySet {
 protected:
  bool run_lines(int32_t claim) {
    load_claim(claim);
    return h.run([] { insurance::ITETU(); });
  }
  // A claim of a Home policy with one line, and an item of the policy on no
  // claim that Add items would add.
  int32_t claim_with_an_item_to_add() {
    int32_t home = add_policy("Home");
    add_item({.description = "Sofa", .value = 200, .policy = "Home", .policy_id = home});
    int32_t vase = add_item({.description = "Vase", .value = 50});
    int32_t claim = add_claim_record({.policy = home, .description = "Flood"});
    // A line already, so that the table does not start an add.
    add_line(claim, vase, 50);
    return claim;
  }
  // The item, amount and purpose of each of the claim's lines, in the table's order.
  std::vector<std::string> claim_lines(int32_t claim) {
    std::vector<std::string> out;
    for (int32_t id : lines_of(claim)) {
      EXPECT_TRUE(line(id));
      out.push_back(std::to_string(data::ITE.INVID) + " " + rt::format_number(data::ITE.AMOUNT, "#9.2").substr(3) +
                    " " + data::ITE.TASK.clip());
    }
    return out;
  }
};

TEST_F(ClaimBatches, AddItemsTakesTheItemsOfTheClaimsOwnPolicyTypeThatAreOnNoClaim) {
  int32_t home = add_policy("Home");
  int32_t auto_policy = add_policy("Auto");
  int32_t car = add_item({.description = "Car radio", .value = 90, .policy = "Auto", .policy_id = auto_policy});
  int32_t truck = add_item({.description = "Truck tools", .value = 70, .policy = "Auto", .policy_id = auto_policy});
  int32_t lamp = add_item({.description = "Lamp", .quantity = 3, .value = 0.10, .policy = "home", .policy_id = home});
  int32_t sofa = add_item({.description = "Sofa", .value = 200, .policy = "Home", .policy_id = home});
  int32_t vase = add_item({.description = "Vase", .value = 50, .policy = "Home", .policy_id = home});
  add_item({.description = "Rug", .value = 80});
  int32_t claim = add_claim_record({.policy = home, .description = "Flood"});
  int32_t other = add_claim_record({.policy = home, .description = "Burglary"});
  add_line(other, vase, 50);
  // The claim's one line names an item of the other policy: the item last
  // read for the table is that one when Alt+A is pressed.
  add_line(claim, car, 90);
  s().check([] { EXPECT_EQ(totals(), "      1 Items                           Total Claim               90.00"); });
  s().key(keys::alt('A')).pause(1);
  s().check([] {
    EXPECT_EQ(line_row(1), "  Car radio                                  Replace         90.00");
    EXPECT_EQ(line_row(2), "  Lamp                                       Replace          0.30");
    EXPECT_EQ(line_row(3), "  Sofa                                       Replace        200.00");
    EXPECT_EQ(totals(), "      3 Items                           Total Claim              290.30");
  });
  // Again: every item of the type is on a claim now.
  s().key(keys::alt('A')).pause(1);
  s().check([] { EXPECT_EQ(totals(), "      3 Items                           Total Claim              290.30"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_lines(claim));
  const std::vector<std::string> expected = {std::to_string(car) + "  90.00 Replace",
                                             std::to_string(lamp) + "   0.30 Replace",
                                             std::to_string(sofa) + " 200.00 Replace"};
  EXPECT_EQ(claim_lines(claim), expected);
  EXPECT_EQ(claim_lines(other), std::vector<std::string>{std::to_string(vase) + "  50.00 Replace"});
  // Numbered on from the highest line, the description's start copied, the
  // amount the extended value to the cent.
  ASSERT_TRUE(line(3));
  EXPECT_EQ(data::ITE.INVID, lamp);
  EXPECT_EQ(data::ITE.DESCRIPA.clip(), "Lamp");
  EXPECT_EQ(data::ITE.AMOUNT, 0.3);
  ASSERT_TRUE(line(4));
  EXPECT_EQ(data::ITE.INVID, sofa);
  EXPECT_EQ(count("ITEMLIST"), 4) << "no line for the truck tools (item " << truck << ") of the other policy";
}

TEST_F(ClaimBatches, AddItemsOnAClaimWhosePolicyIsGoneAddsNothingAndSaysWhy) {
  add_item({.description = "Lamp", .value = 10, .policy = "Home", .policy_id = 1});
  int32_t claim = add_claim_record({.policy = 1, .description = "Flood"});
  add_line(claim, 1, 10);
  s().key(keys::alt('A'));
  s().check(
      [] { EXPECT_TRUE(Headless::screen_has("The claim's policy no longer exists, so no items can be added.")); });
  s().keys({keys::ENTER, keys::ESC});
  EXPECT_TRUE(run_lines(claim));
  EXPECT_EQ(count("ITEMLIST"), 1);
}

TEST_F(ClaimBatches, RemoveTaggedTakesTheTaggedLinesWithTheirNotes) {
  int32_t home = add_policy("Home");
  int32_t a = add_item({.description = "Armchair", .policy = "Home", .policy_id = home});
  int32_t b = add_item({.description = "Bookcase", .policy = "Home", .policy_id = home});
  int32_t c = add_item({.description = "Cabinet", .policy = "Home", .policy_id = home});
  int32_t claim = add_claim_record({.policy = home, .description = "Flood"});
  for (auto [item, amount] : {std::pair{a, 100}, {b, 200}, {c, 300}}) {
    int32_t l = add_line(claim, item, amount);
    add_note("ITEMLIST", l, "Notes of line " + std::to_string(l));
  }
  // Armchair and cabinet tagged; the command word removes them.
  s().keys({keys::GREY_PLUS, keys::DOWN, keys::GREY_PLUS});
  s().check([] { EXPECT_EQ(line_row(1).substr(0, std::string("√").size()), "√"); });
  s().click(20, 33).pause(1);
  s().check([] {
    EXPECT_EQ(line_row(1), "  Bookcase                                   Replace        200.00");
    EXPECT_EQ(line_row(2), "");
    EXPECT_EQ(totals(), "      1 Items                           Total Claim              200.00");
  });
  // A new line takes the number of the highest line removed: it starts
  // without notes.
  s().key(keys::alt('A')).pause(1);
  s().key(keys::ESC);
  EXPECT_TRUE(run_lines(claim));
  EXPECT_EQ(note("ITEMLIST", 2), "Notes of line 2");
  EXPECT_EQ(note("ITEMLIST", 1), "<none>");
  EXPECT_EQ(claim_lines(claim).size(), 3u);
  ASSERT_TRUE(line(3));
  EXPECT_EQ(data::ITE.INVID, a) << "the armchair came back under the number the cabinet had";
  EXPECT_EQ(note("ITEMLIST", 3), "<none>");
}

TEST_F(ClaimBatches, AddItemsForAClaimAnotherCopyDeletedAddsNothingAndSaysSo) {
  const int32_t claim = claim_with_an_item_to_add();
  // Another copy deletes the claim while its lines are on this screen.
  s().check([claim] {
    EXPECT_EQ(run_sql("DATA/SET00001.db", "DELETE FROM \"CLAIMS\" WHERE \"CLAID\" = " + std::to_string(claim)), "");
  });
  s().key(keys::alt('A')).pause(1);
  s().check([] { EXPECT_TRUE(Headless::screen_has("This claim was deleted by another copy of inv.")) << Headless::dump(); });
  s().keys({keys::ENTER, keys::ESC});
  EXPECT_TRUE(run_lines(claim));
  EXPECT_EQ(count("ITEMLIST"), 1);
}

TEST_F(ClaimBatches, AddItemsWhileAnotherCopyWritesAndTheUserGivesUpDoesNothing) {
  const int32_t claim = claim_with_an_item_to_add();
  OtherWriter other("DATA/SET00001.db");
  s().check([&other] {
    rt::RecordFile::set_busy_timeout(100);
    rt::RecordFile::set_busy_prompt(kit::BUSY);
    ASSERT_TRUE(other.begin());
  });
  s().key(keys::alt('A'));
  s().check([] { EXPECT_TRUE(Headless::screen_has("Another copy of inv is writing")) << Headless::dump(); });
  s().key(keys::ESC);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Nothing was done: another copy of inv is writing.")) << Headless::dump(); });
  s().keys({keys::ENTER, keys::ESC});
  EXPECT_TRUE(run_lines(claim));
  other.end();
  rt::RecordFile::set_busy_prompt({});
  rt::RecordFile::set_busy_timeout(5000);
  EXPECT_EQ(count("ITEMLIST"), 1);
}

}  // namespace
}  // namespace inv::test
