// Files -> Policies: the policy table with its monthly costs and their total,
// the policy form with its carrier, notes and write rules, and the policy
// lookup.
#include <gtest/gtest.h>

#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/working_storage.h"
#include "insurance/policies.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }

// The policy table: list rows from screen row 7, the total on row 19.
constexpr int LIST = 7, TOTAL_ROW = 19;

class Policies : public InventorySet {
 protected:
  bool run_table() { return h.run([] { insurance::INSTU(); }); }
  // The total is right-aligned in nine columns, so the expected texts keep their leading blanks.
  static std::string total() { return shown(TOTAL_ROW, 70, 9); }
};

// The monthly cost is the premium spread over the days of the term, times 365 / 12. Home: 3650
// over 365 days is $10 a day, or $304.17 a month. Toy: 10 over 354 days gives $0.86. A term that
// is reversed, empty or open costs 0.
TEST_F(Policies, TheTableMarksExpiredPoliciesAndTotalsTheMonthlyCostAsPoliciesChange) {
  add_policy("Auto", day(2026, 1, 1), day(2027, 1, 1), 1200);      // $100 a month
  add_policy("Boat", day(2027, 1, 1), day(2026, 1, 1), 600);       // reversed: 0, expired
  add_policy("Home", day(2025, 12, 20), day(2026, 12, 20), 3650);  // expired yesterday, $304.17
  add_policy("Life", day(2026, 1, 1), day(2026, 1, 1), 500);       // equal dates: 0, expired
  add_policy("Pet", day(2026, 1, 1), 0, 120);                      // no expiration: 0, never expired
  add_policy("Toy", day(2026, 1, 1), day(2026, 12, 21), 10);       // expires today, $0.86
  s().check([] {
    EXPECT_EQ(shown(3, 34, 14), "Insurance List");
    EXPECT_EQ(shown(4, 23, 6), "Type :");
    EXPECT_EQ(shown(5, 72, 7), "Monthly");
    EXPECT_EQ(Headless::text(6, 5, 74), rt::pad("Type", 34) + "Starts    Expires      Premium      Cost");
    EXPECT_EQ(Headless::text(LIST, 3, 76),
              "  Auto                             1/01/26    1/01/27    $1,200.00      $100");
    // A policy is expired from the day after its expiration date: Home ended yesterday and is
    // marked, Toy ends today and is not. Pet has no date and so never expires.
    const char* expired_marks[] = {" ", "x", "x", "x", " ", " "};
    const char* costs[] = {"$100", "$0", "$304", "$0", "$0", "$1"};
    for (int n = 0; n < 6; ++n) {
      EXPECT_EQ(Headless::text(LIST + n, 3, 1), expired_marks[n]) << n;
      EXPECT_EQ(rt::clip(rt::left(Headless::text(LIST + n, 70, 9), 9)), costs[n]) << n;
    }
    // A missing date shows as a blank mask with its slashes.
    EXPECT_EQ(Headless::text(LIST + 4, 48, 8), "  /  /  ");
    EXPECT_EQ(shown(TOTAL_ROW, 47, 22), "Total Monthly Premiums");
    // 100 + 304.17 + 0.86 = 405.03, shown in whole dollars.
    EXPECT_EQ(total(), "     $405");
  });
  // Auto's premium doubles; Home goes.
  s().key(keys::ENTER).keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN});
  s().text("2400").key(keys::ENTER);
  // Auto now costs 200 a month, so the total is 505.03.
  s().check([] { EXPECT_EQ(total(), "     $505"); });
  // Two rows below Auto is Home; Enter confirms its delete, which leaves 200.86, shown as $201.
  s().keys({keys::DOWN, keys::DOWN, keys::DEL, keys::ENTER});
  s().check([] { EXPECT_EQ(total(), "     $201"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run_table());
  // Policies are numbered in the order they were added, so 3 is Home and 1 is Auto.
  EXPECT_FALSE(policy(3));
  ASSERT_TRUE(policy(1));
  // The premium is held in hundredths: 2400.00 is 240000.
  EXPECT_EQ(data::INS.PREMIUM.scaled, 240000);
}

class PolicyForm : public InventorySet {
 protected:
  // Looking the policy up loads it into data::INS, the record the form then works on, so a missing
  // id fails here first.
  engine::FormResult run_form(uint8_t action, int32_t id) {
    EXPECT_TRUE(policy(id));
    return open_form(insurance::INSF, action);
  }
};

TEST_F(PolicyForm, ShowsTheValueInsuredOfALargeInventoryInFull) {
  int32_t home = add_policy("Home");
  for (int n = 0; n < 3; ++n)
    add_item({.description = "Vault " + std::to_string(n), .value = 999999999.99, .policy = "Home", .policy_id = home});
  // Three times 999,999,999.99 is 2,999,999,999.97, which rounds to the sum shown. That is beyond
  // a signed 32-bit number and needs the full width of the field.
  s().check([] { EXPECT_EQ(shown(18, 49, 29), "Value Insured  $3,000,000,000") << Headless::dump(); });
  s().key(keys::CTRL_ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, home).written());
}

TEST_F(PolicyForm, ShowsItsFieldsAtTheirRowsAndCountsTheItemsItInsures) {
  int32_t acme = add_business("Acme Insurance");
  int32_t home = add_policy("Home", day(2026, 1, 1), day(2027, 1, 1), 1200, acme, "Acme Insurance");
  int32_t other = add_policy("Auto");
  // The quantity of 3 does not count. Items Insured is the number of item records, 2, and Value
  // Insured adds each value once: 100.50 + 200 = 300.50, shown as $301. The car is on another
  // policy and stays out of both.
  add_item({.description = "Lamp", .quantity = 3, .value = 100.50, .policy = "Home", .policy_id = home});
  add_item({.description = "Sofa", .value = 200, .policy = "Home", .policy_id = home});
  add_item({.description = "Car", .value = 9000, .policy = "Auto", .policy_id = other});
  ASSERT_TRUE(policy(home));
  // add_policy is given no policy number here, so it is set on the loaded record and written back
  // before the form opens.
  data::INS.POLICY = "P-100";
  data::file::INS.put();
  s().check([] {
    struct At {
      int row, col;
      std::string text;
    };
    const At at[] = {{3, 37, "Insurance"},
                     {5, 4, "Type       :Home"},
                     {7, 4, "Carrier    :Acme Insurance"},
                     {9, 4, "Policy No. :P-100"},
                     {11, 4, "Starts     : 1/01/26"},
                     {13, 4, "Expiration : 1/01/27"},
                     {15, 4, "Premium    : $1,200.00"},
                     {18, 22, "Items Insured :        2"},
                     {18, 49, "Value Insured" + std::string(12, ' ') + "$301"},
                     {20, 4, "Notes   Start date   End date   Carrier"}};
    // Each text is compared over exactly its own length, so what stands to its right is not
    // checked.
    for (const At& a : at) EXPECT_EQ(shown(a.row, a.col, static_cast<int>(a.text.size())), a.text) << a.text;
    EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30));
  });
  // Alt+S and Alt+E open the calendar on their dates.
  s().key(keys::alt('S')).key(keys::RIGHT).key(keys::ENTER);
  // The start moves on from 1/01/26 to 1/02/26 and the end goes back from 1/01/27 to 12/31/26;
  // Ctrl+Enter then saves both.
  s().key(keys::alt('E')).key(keys::LEFT).key(keys::ENTER).key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, home).written());
  ASSERT_TRUE(policy(home));
  EXPECT_EQ(data::INS.START, day(2026, 1, 2));
  EXPECT_EQ(data::INS.EXPIRATION, day(2026, 12, 31));
  // Saving remembers the policy's type, which the next add offers as its first value.
  EXPECT_EQ(data::XME.LASTINSTYPE.clip(), "Home");
}

TEST_F(PolicyForm, NewPoliciesStartWithTheTypeLastShownAndAreNumberedFromOne) {
  data::XME.LASTINSTYPE = "Home";
  // The empty table starts an add at once.
  s().check([] {
    EXPECT_EQ(shown(5, 16, 30), "Home");
    EXPECT_EQ(Headless::text(18, 37, 9), "        0");
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  // Saves the offered type as it stands, giving policy 1 the type Home.
  s().key(keys::CTRL_ENTER);
  s().key(keys::INS).text("Zed").key(keys::CTRL_ENTER);
  // After the highest goes, its number comes back.
  s().keys({keys::CTRL_PGDN, keys::DEL, keys::ENTER, keys::INS});
  // The remembered type outlives its policy: Zed is offered although it has just been deleted.
  s().check([] { EXPECT_EQ(shown(5, 16, 30), "Zed") << "the type last shown"; });
  s().text("Boat").keys({keys::CTRL_ENTER, keys::ESC});
  EXPECT_TRUE(h.run([] { insurance::INSTU(); }));
  ASSERT_TRUE(policy(1));
  EXPECT_EQ(data::INS.TYPE.clip(), "Home");
  // Boat has taken over number 2, so the file ends with two policies numbered without a gap.
  ASSERT_TRUE(policy(2));
  EXPECT_EQ(data::INS.TYPE.clip(), "Boat");
  EXPECT_EQ(count("INS"), 2);
}

TEST_F(PolicyForm, NotesOfANewPolicyNeedItsTypeThenStoreItFirst) {
  s().key(keys::alt('N'));
  s().check([] { EXPECT_TRUE(screen_has("Complete \"Type\" field before adding notes.")) << Headless::dump(); });
  s().key(keys::ENTER).text("Auto").key(keys::alt('N'));
  s().check([] { EXPECT_EQ(shown(3, 3, 76), "Insurance Notes: Auto"); });
  // By now the policy is stored, since its note needs the policy's number as owner; the form
  // returns as a change of that record.
  s().text("Agent: J. Smith").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  s().key(keys::CTRL_ESC);
  data::file::INS.open_or_create();
  data::file::INS.clear();
  // The form is run directly rather than from the table, so the test supplies the new policy's
  // number itself.
  data::INS.SYSID = 1;
  engine::FormResult r;
  EXPECT_TRUE(h.run([&] { r = insurance::INSF({data::action::ADD, 0}); }));
  // The form was cancelled, yet its record exists; this outcome tells the caller both, so that it
  // does not take the cancel as nothing added.
  EXPECT_EQ(r.outcome, engine::FormResult::Outcome::AddedThenCancelled);
  ASSERT_TRUE(policy(1));
  EXPECT_EQ(data::INS.TYPE.clip(), "Auto");
  EXPECT_EQ(note("INS", 1), "Agent: J. Smith");
}

TEST_F(PolicyForm, AChangeGivesItsItemsItsTypeEvenWhenOnlyThePremiumChanged) {
  int32_t home = add_policy("Home");
  int32_t auto_policy = add_policy("Auto");
  // The item holds its policy's type in lower case, so the test can see it rewritten even though
  // the policy's own type stays Home.
  int32_t lamp = add_item({.description = "Lamp", .policy = "home", .policy_id = home});
  int32_t car = add_item({.description = "Car", .policy = "Auto", .policy_id = auto_policy});
  // Five Down keys lead to the premium, the only field changed in this first run.
  s().keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN}).text("99").key(keys::ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, home).written());
  ASSERT_TRUE(item(lamp));
  EXPECT_EQ(data::INV.INSUR.clip(), "Home");
  // A new type follows into its items, and into no other.
  s().text("House").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form(data::action::CHANGE, home).written());
  ASSERT_TRUE(item(lamp));
  EXPECT_EQ(data::INV.INSUR.clip(), "House");
  // Items are matched by the policy's number, which stays the same when the type they carry is
  // renamed.
  EXPECT_EQ(data::INV.INS_SYSID, home);
  ASSERT_TRUE(item(car));
  EXPECT_EQ(data::INV.INSUR.clip(), "Auto");
}

TEST_F(PolicyForm, ADeleteIsRefusedWhileClaimsOrItemsReferToThePolicyElseItTakesItsNote) {
  struct Case {
    bool claim, item;
    std::string message;
  };
  // With both a claim and an item the claim's message is the one shown, so claims are tested
  // before items.
  const Case cases[] = {{true, true, "Related claims must be deleted first"},
                        {false, true, "Deletion not Allowed-Items Assigned"},
                        {false, false, ""}};
  for (const Case& c : cases) {
    int32_t p = add_policy("Home");
    add_note("INS", p, "note");
    if (c.claim) add_claim_record({.policy = p});
    if (c.item) add_item({.description = "Lamp", .policy = "Home", .policy_id = p});
    bool shown_message = false;
    // This Enter confirms the delete. A refusal needs a second one, queued below, to dismiss its
    // message.
    s().key(keys::ENTER);
    if (!c.message.empty()) s().check([&] { shown_message = screen_has(c.message); }).key(keys::ENTER);
    engine::FormResult r = run_form(data::action::DELETE, p);
    EXPECT_EQ(r.written(), c.message.empty()) << c.message;
    EXPECT_EQ(shown_message, !c.message.empty()) << c.message;
    // The policy is still found exactly when the delete was refused, and its note shares its fate.
    EXPECT_EQ(policy(p), !c.message.empty()) << c.message;
    EXPECT_EQ(note("INS", p), c.message.empty() ? "<none>" : "note") << c.message;
  }
}

TEST_F(PolicyForm, TheCarrierLookupOpensAtTheCarrierAndAPickLinksIt) {
  add_business("Acme");
  int32_t best = add_business("Best");
  int32_t zed = add_business("Zed");
  struct Case {
    int32_t id;
    std::string name;  // the carrier is found by its identifier, else by this name
  };
  // A valid link wins over an outdated name; without a link, or with one to a business that does
  // not exist (77), the name decides. In each case the lookup must open on Best.
  for (const Case& c : {Case{best, "Old name"}, Case{0, "Best"}, Case{77, "Best"}}) {
    int32_t p = add_policy("Home", 0, 0, 0, c.id, c.name);
    // A linked carrier shows its name as it is now.
    s().check([&c, best] { EXPECT_EQ(shown(7, 16, 35), c.id == best ? "Best" : c.name); });
    s().key(keys::alt('C'));
    s().check([] {
      EXPECT_EQ(shown(7, 42, 35), "Best") << Headless::dump();
      EXPECT_EQ(Headless::bg(7, 42), 7) << "the bar";
    });
    // Zed is the row after Best, so one Down and Enter picks it.
    s().keys({keys::DOWN, keys::ENTER});
    s().check([] { EXPECT_EQ(shown(7, 16, 35), "Zed"); });
    s().key(keys::CTRL_ENTER);
    EXPECT_TRUE(run_form(data::action::CHANGE, p).written());
    ASSERT_TRUE(policy(p));
    EXPECT_EQ(data::INS.COMPANY.clip(), "Zed");
    // A pick stores the name and the identifier together, replacing the outdated, missing or
    // dangling link of each case.
    EXPECT_EQ(data::INS.COMID, zed);
  }
}

TEST_F(PolicyForm, ACarrierTypedOverItsLinkedBusinessLosesTheLinkExceptForLetterCase) {
  int32_t acme = add_business("Acme");
  // Acme Ltd is a different name, so the link drops to 0. ACME differs only in case, so the link
  // stays, while the name is kept as typed.
  const std::pair<std::string, int32_t> cases[] = {{"Acme Ltd", 0}, {"ACME", acme}};
  for (const auto& [typed, link] : cases) {
    int32_t p = add_policy("Home", 0, 0, 0, acme, "Acme");
    s().key(keys::DOWN);
    // The carrier field is 35 characters wide, so 35 deletes empty it whatever it holds.
    for (int i = 0; i < 35; ++i) s().key(keys::DEL);
    s().text(typed).key(keys::CTRL_ENTER);
    EXPECT_TRUE(run_form(data::action::CHANGE, p).written());
    ASSERT_TRUE(policy(p));
    EXPECT_EQ(data::INS.COMPANY.clip(), typed);
    EXPECT_EQ(data::INS.COMID, link) << typed;
  }
}

class PolicyLookup : public InventorySet {
 protected:
  // The caller asks for a pick through G.ACTION. The lookup sets it to NONE once a policy is
  // chosen and leaves it at PICK otherwise, so the tests read the answer there.
  bool run_lookup() {
    data::G.ACTION = data::action::PICK;
    data::file::INS.clear();
    return h.run([] { insurance::INSLU(); });
  }
};

TEST_F(PolicyLookup, MarksExpiredPoliciesAndPicksWithEnterOnly) {
  // Expired the day before today and so marked x; Home, ending today, is not.
  add_policy("Auto", 0, day(2026, 12, 20));
  add_policy("Home", 0, day(2026, 12, 21));
  add_policy("Pet");
  s().check([] {
    EXPECT_EQ(shown(3, 60, 9), "Insurance");
    EXPECT_EQ(shown(5, 48, 6), "Type :");
    EXPECT_EQ(shown(7, 48, 30), "x Auto");
    EXPECT_EQ(shown(8, 48, 30), "  Home");
    std::string top = Headless::row_text(1);
    EXPECT_EQ(top.find("Add"), std::string::npos);
    EXPECT_NE(top.find("Select"), std::string::npos);
    EXPECT_NE(top.find("Done"), std::string::npos);
  });
  // Ins, Del and Ctrl+Enter change nothing here; the locator finds Pet.
  s().keys({keys::INS, keys::DEL, keys::CTRL_ENTER}).text("p").pause(600).key(keys::ENTER);
  EXPECT_TRUE(run_lookup());
  EXPECT_EQ(data::G.ACTION, data::action::NONE);
  EXPECT_EQ(data::INS.TYPE.clip(), "Pet");
  // The same three policies remain, so neither Ins nor Del had an effect.
  EXPECT_EQ(count("INS"), 3);

  // Leaving with Esc picks nothing, so the request stays unanswered.
  s().key(keys::ESC);
  EXPECT_TRUE(run_lookup());
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
}

TEST_F(PolicyLookup, AnEmptyFileWaitsForAKeyAndReturnsWithoutAPick) {
  s().key('x');
  EXPECT_TRUE(run_lookup());
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
  // The script is used up, which shows that the lookup did wait for the key and did not return at
  // once.
  EXPECT_TRUE(s().done());
}

}  // namespace
}  // namespace inv::test
