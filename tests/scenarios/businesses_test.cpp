// Files -> Businesses: the table of businesses, the business form with its
// notes, and the name copies in items and policies that follow a rename or
// a delete.
#include <gtest/gtest.h>

#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/working_storage.h"
#include "insurance/businesses.h"
#include "inventory/items.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

// Screen row of the first listed business, with the next ones on the rows below it. On each row
// the name starts at column 42 and the tag mark stands at column 41.
constexpr int LIST = 7;

// Keeps what the top line showed from column 41 at every refresh.
class ProgressSeen : public rt::Display {
 public:
  void refresh(const rt::Screen&) override {
    // Only progress lines count, and a text equal to the last one kept is dropped. However often
    // the same count is redrawn, it gives one entry, so a test can compare the whole list exactly.
    std::string t = rt::clip(Headless::text(1, 41, 40));
    if (t.find("Checked") != std::string::npos && (seen.empty() || seen.back() != t)) seen.push_back(t);
  }
  void beep() override {}
  std::vector<std::string> seen;
};

class Businesses : public InventorySet {
 protected:
  bool run_table() { return h.run([] { insurance::COMTU(); }); }
  // Looks up the business before the form opens, since the form works on the current record. A
  // missing id is reported as a failure, but the form is still opened.
  engine::FormResult run_form(uint8_t action, int32_t id) {
    EXPECT_TRUE(business(id));
    return open_form(insurance::COMF, action);
  }
};

// The names are added out of order, so Acme on the first row shows sorting by name, not by time of
// entry.
TEST_F(Businesses, TheTableListsByNameWithALocatorAndKeepsItsTags) {
  add_business("Zed Hardware");
  add_business("Acme");
  add_business("Best Buys");
  s().check([] {
    EXPECT_EQ(shown(3, 54, 10), "Businesses");
    EXPECT_EQ(shown(LIST, 42, 35), "Acme");
    EXPECT_EQ(shown(LIST + 1, 42, 35), "Best Buys");
    EXPECT_EQ(shown(LIST + 2, 42, 35), "Zed Hardware");
    EXPECT_EQ(shown(20, 2, 21), "Print tagged (√) list");
    EXPECT_NE(Headless::attr(20, 2), Headless::attr(20, 3)) << "the P stands out";
    EXPECT_EQ(rt::screen().at(2, 39).ch, rt::cp437_cell(201)) << "the frame from column 39";
    EXPECT_EQ(rt::screen().at(2, 78).ch, rt::cp437_cell(187)) << "to column 78";
  });
  // The locator ignores case: "ze" brings Zed Hardware to the first row. The pause must come
  // before the check, which reads the list after it has moved.
  s().text("ze").pause(600);
  s().check([] {
    EXPECT_EQ(shown(5, 42, 35), "ze");
    EXPECT_EQ(shown(LIST, 42, 35), "Zed Hardware");
  });
  // Tags the row the locator landed on, so Zed Hardware is the one tagged business for both print
  // runs below.
  s().key(keys::GREY_PLUS);
  s().check([] { EXPECT_EQ(rt::screen().at(LIST, 41).ch, rt::cp437_cell(251)); });
  // Alt+P and the print label print the tagged businesses: the report goes
  // straight to the box that asks where it goes (no key waits while it is
  // built: one would be taken as the report's own).
  s().key(keys::alt('P')).pause(1);
  s().check([] { EXPECT_TRUE(screen_has("Direct the report output to:")) << Headless::dump(); });
  // Column 12 of row 20 lies inside the print label, which starts at column 2, so the click must
  // lead to the same box as Alt+P.
  s().key(keys::ESC).click(20, 12).pause(1);
  s().check([] { EXPECT_TRUE(screen_has("Direct the report output to:")) << Headless::dump(); });
  s().key(keys::ESC).key(keys::ESC);
  EXPECT_TRUE(run_table());
  // Counted after the table has closed, so the tag must outlive both print runs and the table
  // itself.
  EXPECT_EQ(rt::tag_queue().count(data::file::COMPANY.tag_file()), 1) << "tags stay";
}

TEST_F(Businesses, TheFormShowsItsFieldsAtTheirRows) {
  int32_t id = add_business("Acme");
  // The fields are set in the shared record buffer that add_business has just filled. They reach
  // the file only with the put() below, and run_form then reads the record again.
  data::COM.ADDRESS1 = "1 Main St";
  data::COM.ADDRESS2 = "Suite 2";
  data::COM.ADDRESS3 = "Springfield";
  data::COM.PHONEA = "Office";
  data::COM.PHONE1 = "555-0100";
  data::COM.PHONEB = "Fax";
  data::COM.PHONE2 = "555-0101";
  data::file::COMPANY.put();
  s().check([] {
    const std::pair<int, std::string> rows[] = {
        {4, "Business Information"},
        {6, "Business Name  :Acme"},
        {8, "Address Line 1 :1 Main St"},
        {10, "        Line 2 :Suite 2"},
        {12, "        Line 3 :Springfield"},
        {14, "Phone 1        :Office     555-0100"},
        {16, "Phone 2        :Fax        555-0101"},
        {20, "Notes   Attach"}};
    for (const auto& [row, text] : rows) EXPECT_EQ(shown(row, 16, 40), text) << row;
  });
  // Leaves the form without saving, which is why written() must be false.
  s().key(keys::CTRL_ESC);
  EXPECT_FALSE(run_form(data::action::CHANGE, id).written());
}

TEST_F(Businesses, NotesOfANewBusinessNeedItsNameThenStoreItFirst) {
  // With no businesses on file the table leads straight to an empty form, so the first Alt+N meets
  // a blank name and brings the message. ENTER clears it, and the second Alt+N finds "Acme" filled
  // in.
  s().key(keys::alt('N'));
  s().check([] { EXPECT_TRUE(screen_has("Complete Company Name before adding notes.")); });
  s().key(keys::ENTER).text("Acme").key(keys::alt('N'));
  s().check([] { EXPECT_EQ(shown(3, 3, 76), "Company Notes: Acme"); });
  // Ctrl+Enter keeps the note, then the form is cancelled. The business must still be on file,
  // because opening the notes had already stored it and given the note identifier 1 to hang on.
  s().text("Ask for Pat").key(keys::CTRL_ENTER).key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run_table());
  ASSERT_TRUE(business(1));
  EXPECT_EQ(data::COM.COMPANY.clip(), "Acme");
  EXPECT_EQ(note("COMPANY", 1), "Ask for Pat");
}

TEST_F(Businesses, ARenameRewritesTheNameCopiesOfItsItemsAndPolicies) {
  int32_t acme = add_business("Acme");
  int32_t other = add_business("Other");
  int32_t both = add_item({.description = "Lamp", .maker = "Acme", .source = "Acme", .maker_id = acme, .source_id = acme});
  // The source is spelled "acme" but carries Acme's identifier. It must be rewritten all the same,
  // as the link decides and not the spelling, while the maker linked to Other stays.
  int32_t sold = add_item({.description = "Sofa", .maker = "Other", .source = "acme", .maker_id = other, .source_id = acme});
  int32_t none = add_item({.description = "Rug", .maker = "Acme"});
  int32_t carried = add_policy("Home", 0, 0, 0, acme, "Acme");
  int32_t elsewhere = add_policy("Auto", 0, 0, 0, other, "Other");
  ProgressSeen progress;
  // Swapped in by the script, so recording starts once the form is running. The recorder is a
  // local object, so the harness display has to be put back before the test ends.
  s().check([&progress] { rt::set_display(&progress); });
  s().text("Acme Group").key(keys::CTRL_ENTER);
  // The rename walks both files in full: the totals are 3 items and 2 policies, though only two
  // items and one policy are linked to Acme.
  EXPECT_TRUE(run_form(data::action::CHANGE, acme).written());
  rt::set_display(&h.display());
  // n of m items, then n of m policies.
  EXPECT_EQ(progress.seen, (std::vector<std::string>{"0 Records of 3 Checked", "3 Records of 3 Checked",
                                                      "0 Records of 2 Checked", "2 Records of 2 Checked"}));
  ASSERT_TRUE(item(both));
  EXPECT_EQ(data::INV.MAKER.clip(), "Acme Group");
  EXPECT_EQ(data::INV.SELLOR.clip(), "Acme Group");
  ASSERT_TRUE(item(sold));
  EXPECT_EQ(data::INV.MAKER.clip(), "Other");
  EXPECT_EQ(data::INV.SELLOR.clip(), "Acme Group");
  ASSERT_TRUE(item(none));
  EXPECT_EQ(data::INV.MAKER.clip(), "Acme") << "a name without the link is no copy";
  ASSERT_TRUE(policy(carried));
  EXPECT_EQ(data::INS.COMPANY.clip(), "Acme Group");
  ASSERT_TRUE(policy(elsewhere));
  EXPECT_EQ(data::INS.COMPANY.clip(), "Other");
}

TEST_F(Businesses, ADeletedBusinessLeavesNoIdentifierForTheNextOneToInherit) {
  int32_t acme = add_business("Acme");
  int32_t best = add_business("Best");
  // Linked to both businesses, so the delete must clear the maker link alone and leave the source
  // link to Acme.
  int32_t lamp = add_item({.description = "Lamp", .maker = "Best", .source = "Acme", .maker_id = best, .source_id = acme});
  int32_t home = add_policy("Home", 0, 0, 0, best, "Best");
  add_note("COMPANY", best, "gone soon");
  // Answers the delete form, which then removes the record.
  s().key(keys::ENTER);
  EXPECT_TRUE(run_form(data::action::DELETE, best).written());
  ASSERT_TRUE(item(lamp));
  // The link drops to 0 while the name stays as plain text. If the old number were kept, the next
  // business to receive it would appear to be this item's maker.
  EXPECT_EQ(data::INV.MAKID, 0);
  EXPECT_EQ(data::INV.MAKER.clip(), "Best");
  EXPECT_EQ(data::INV.SOUID, acme);
  ASSERT_TRUE(policy(home));
  EXPECT_EQ(data::INS.COMID, 0);
  EXPECT_EQ(data::INS.COMPANY.clip(), "Best");
  EXPECT_EQ(note("COMPANY", best), "<none>");
  // The next business gets the number again; the item does not take its name.
  EXPECT_EQ(add_business("Cobalt"), best);
  // Opens the item while Cobalt holds Best's old number. The form must still show "Best", read
  // from the item's own copy.
  load_item(lamp);
  s().check([] {
    EXPECT_EQ(shown(5, 54, 25), "Best");
    EXPECT_EQ(shown(9, 54, 25), "Acme");
  });
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(h.run([] { inventory::INVFF({data::action::CHANGE, 0}); }));
}

}  // namespace
}  // namespace inv::test
