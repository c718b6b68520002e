// Files -> Inventory: the items by location and by type, the items of one
// type and of one policy type with their totals, and the picker of items.
#include <gtest/gtest.h>

#include "data/records/inven.h"
#include "data/working_storage.h"
#include "inventory/items.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

constexpr int LIST = 7;  // screen row of the first list row
// The check mark √ as its code page 437 number; rt::cp437_cell turns it into the form a screen
// cell holds before the two are compared.
constexpr uint8_t CHECK = 251;

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }

// Each test queues its keys and checks on s() first and then calls run, which plays them while the
// table has control. A check therefore sees the screen as the keys queued before it left it, and
// expectations after run see the state the closed table leaves behind.
class ItemTables : public InventorySet {
 protected:
  ItemTables() {
    // The third name is 23 characters long, more than the 16 the location column shows, so a row
    // with it proves the cut.
    add_rooms({"Den", "Kitchen", "Living room and library"});
    add_types({"Lighting", "Tools"});
  }
  bool run(void (*table)()) { return h.run(table); }
  static int tags() { return rt::tag_queue().count(data::file::INVEN.tag_file()); }
};

TEST_F(ItemTables, ByLocationShowsLocationTypeAndItemAndEmptiesItsTags) {
  add_item({.description = "Toaster", .room = "Kitchen", .type = "Tools"});
  add_item({.description = "Lamp", .room = "Living room and library", .type = "Lighting"});
  int32_t den = add_item({.description = "Desk lamp, green shade", .room = "Den", .type = "Lighting"});
  // Den sorts first, so this tag would show on the first list row if opening the table did not
  // empty the tags.
  rt::tag_queue().tag(data::file::INVEN.tag_file(), den);
  s().check([] {
    EXPECT_EQ(shown(3, 28, 26), "Inventory List By Location");
    EXPECT_EQ(shown(4, 29, 8), "Locate :");
    EXPECT_EQ(shown(6, 3, 60), "Location         Type             Item");
    // Reading from column 2, the row is the tag mark, 16 of location, 16 of type and 42 of item
    // with single spaces between, 77 in all. The item therefore starts at column 37, where later
    // checks look for it.
    EXPECT_EQ(Headless::text(LIST, 2, 77),
              " " + rt::pad("Den", 16) + " " + rt::pad("Lighting", 16) + " " + rt::pad("Desk lamp, green shade", 42));
    EXPECT_EQ(Headless::text(LIST + 2, 3, 17), "Living room and  ") << "cut to 16";
    EXPECT_EQ(shown(20, 2, 29), "Print list of tagged (√) item");
    EXPECT_EQ(rt::screen().at(LIST, 2).ch, ' ') << "tags emptied on opening";
  });
  // The locator ignores case: "ki" brings the Kitchen row to the top. The pause gives the list
  // time to follow the typing before the check reads it.
  s().text("ki").pause(600);
  s().check([] {
    EXPECT_EQ(shown(4, 37, 16), "ki");
    EXPECT_EQ(shown(LIST, 37, 42), "Toaster");
    EXPECT_EQ(Headless::bg(LIST, 37), 7) << "the bar on it";
  });
  s().key(keys::GREY_PLUS).key(keys::UP);
  s().check([] { EXPECT_EQ(rt::screen().at(LIST, 2).ch, rt::cp437_cell(CHECK)) << Headless::dump(); });
  // Alt+P prints the tagged items: no printer is chosen yet, then the detail
  // question, which Ctrl+Esc answers by printing nothing.
  s().key(keys::alt('P'));
  s().check([] { EXPECT_TRUE(screen_has("Warning - No Printer Selected.")) << Headless::dump(); });
  s().key(keys::ENTER);
  s().check([] { EXPECT_TRUE(screen_has("Include report detail")) << Headless::dump(); });
  s().key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run(inventory::INRMTU));
  // The grey plus above left one item tagged, so zero here proves a second emptying, apart from
  // the one on opening.
  EXPECT_EQ(tags(), 0) << "and on closing";
}

TEST_F(ItemTables, ByTypeShowsTypeFirstAndAddsInBatches) {
  add_item({.description = "Lamp", .room = "Den", .type = "Lighting"});
  add_item({.description = "Saw", .room = "Kitchen", .type = "Tools"});
  // The forms below get only a description typed in; the room expected of item 4 at the end comes
  // from these remembered values.
  data::XME.LASTROOM = "Den";
  data::XME.LASTTYPE = "Tools";
  s().check([] {
    EXPECT_EQ(shown(3, 31, 22), "Inventory List By Type");
    EXPECT_EQ(shown(6, 3, 60), "Type             Location         Item");
    EXPECT_EQ(shown(LIST, 3, 60), "Lighting         Den              Lamp");
  });
  // Alt+B: one form after another until one is left.
  s().key(keys::alt('B')).text("Drill").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(shown(3, 34, 14), "Inventory Item") << "the next form"; });
  // Ctrl+Enter saves Hammer and brings up a third form, which Ctrl+Esc drops, so two items are
  // added and not three.
  s().text("Hammer").key(keys::CTRL_ENTER).key(keys::CTRL_ESC);
  s().text("to").pause(600);
  s().check([] { EXPECT_EQ(shown(LIST, 37, 42), "Drill"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run(inventory::INTYTU));
  // The two items made above are 1 and 2, so the batch gets 3 and 4. item() loads the record into
  // data::INV, and the assert stops the test before it reads fields of a record that was not
  // found.
  ASSERT_TRUE(item(3));
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Drill");
  ASSERT_TRUE(item(4));
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Hammer");
  EXPECT_EQ(data::INV.ROOM.clip(), "Den");
  EXPECT_EQ(count("INVEN"), 4);
}

TEST_F(ItemTables, ValueByTypeShowsOneTypeWithItsTotalsAndKeepsThemAsItemsChange) {
  add_item({.description = "Lamp", .type = "Lighting", .quantity = 2, .value = 10.50});
  add_item({.description = "Shade", .type = "Lighting", .value = 4.25});
  add_item({.description = "Saw", .type = "Tools", .quantity = 3, .value = 20});
  // The table starts from the type in the current record, so the record is cleared to make it open
  // with none chosen.
  data::file::INVEN.clear();
  s().check([] {
    EXPECT_EQ(shown(3, 33, 17), "Inventory By Type");
    EXPECT_EQ(shown(4, 30, 6), "Show :");
    EXPECT_EQ(shown(LIST, 4, 42), "") << "empty until a type is chosen";
  });
  // Enter opens the types even for a type that exists; leaving them stays here.
  s().text("Tools").key(keys::ENTER);
  s().check([] { EXPECT_EQ(shown(7, 52, 25), "Tools") << "the types, at the one typed"; });
  s().key(keys::ESC);
  s().check([] { EXPECT_EQ(shown(LIST, 4, 42), ""); });
  // The lookup opens at Tools again, and Up moves to Lighting, the type before it.
  s().key(keys::ENTER).key(keys::UP).key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(shown(4, 36, 25), "Lighting");
    EXPECT_EQ(Headless::text(6, 4, 73), rt::pad("Item", 46) + "Qty    Unit Value     Value");
    // Tag mark 3, item 4, quantity 47, unit value 54, value 69.
    EXPECT_EQ(Headless::text(LIST, 3, 74), " " + rt::pad("Lamp", 42) + " " + "     2" + " " + "       $10.50" + "  " +
                                               "     $21");
    EXPECT_EQ(shown(LIST + 1, 4, 42), "Shade");
    EXPECT_EQ(shown(LIST + 2, 4, 42), "");
    EXPECT_EQ(shown(18, 6, 11), "Total Items");
    // The count is of item records, not quantities: the lamp has quantity 2 and the shade 1, yet
    // the total is 2.
    EXPECT_EQ(Headless::text(18, 18, 4), "   2");
    EXPECT_EQ(shown(18, 56, 11), "Total Value");
    // 2 x 10.50 + 4.25 = 25.25, shown in whole dollars.
    EXPECT_EQ(Headless::text(18, 68, 9), "      $25");
    EXPECT_EQ(shown(20, 2, 22), "Print tagged (√) items");
  });
  // The shade's value rises; the totals follow.
  s().key(keys::DOWN).key(keys::ENTER).key(keys::alt_digit(3)).key(keys::DOWN).text("10").key(keys::CTRL_ENTER);
  // 2 x 10.50 + 10 = 31, so the total is brought up to date without choosing the type again.
  s().check([] { EXPECT_EQ(Headless::text(18, 68, 9), "      $31"); });
  // Esc goes from the list back to the header field, which the next keys edit.
  s().key(keys::GREY_PLUS).key(keys::ESC);
  // Ctrl+Enter takes a type that exists without the lookup.
  s().key(keys::HOME);
  // The field is 25 wide, so 25 deletes from its start empty it whatever it held.
  for (int i = 0; i < 25; ++i) s().key(keys::DEL);
  s().text("tools").key(keys::CTRL_ENTER);
  s().check([] {
    EXPECT_EQ(shown(LIST, 4, 42), "Saw");
    EXPECT_EQ(Headless::text(18, 18, 4), "   1");
    // 3 x 20 = 60; "tools" in small letters still finds the items of Tools.
    EXPECT_EQ(Headless::text(18, 68, 9), "      $60");
  });
  s().key(keys::ESC).key(keys::ESC);
  EXPECT_TRUE(run(inventory::INVALTU));
  EXPECT_EQ(tags(), 1) << "tags stay";
}

TEST_F(ItemTables, DeletingTheLastItemOfATypeStartsAnAddAndLeavingItGoesBackToTheType) {
  int32_t lamp = add_item({.description = "Lamp", .type = "Lighting"});
  data::file::INVEN.clear();
  // Set after the clear, so the table opens with Lighting already in its header field and
  // Ctrl+Enter can take it as it stands.
  data::INV.TYPE = "Lighting";
  s().key(keys::CTRL_ENTER).key(keys::DEL).key(keys::ENTER);
  s().check([] { EXPECT_EQ(shown(3, 34, 14), "Inventory Item") << "an add"; });
  s().key(keys::CTRL_ESC);
  s().check([] {
    EXPECT_EQ(rt::screen().cursor_row(), 4) << "the cursor in the header field";
    EXPECT_EQ(rt::screen().cursor_col(), 36 + 8) << "after its text, Lighting";
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run(inventory::INVALTU));
  EXPECT_FALSE(item(lamp));
}

TEST_F(ItemTables, ByPolicyShowsOnePolicyTypeAndClosesWhenItsLookupIsLeft) {
  add_policy("Auto");
  int32_t home = add_policy("Home");
  add_item({.description = "Lamp", .quantity = 2, .value = 10, .policy = "Home", .policy_id = home,
            .date = day(2026, 3, 14)});
  // The policy is written in small letters here but has the same id, and the item must still be
  // listed and totalled with the lamp.
  add_item({.description = "Sofa", .value = 500, .policy = "home", .policy_id = home});
  add_item({.description = "Car", .value = 9000, .policy = "Auto", .policy_id = 1});
  data::file::INVEN.clear();
  s().check([] {
    EXPECT_EQ(shown(3, 28, 27), "Listing by Insurance Policy");
    EXPECT_EQ(shown(4, 23, 6), "Show :");
  });
  s().text("Ho").key(keys::ENTER);
  s().check([] { EXPECT_EQ(shown(7, 50, 30), "Home") << "the policies, near the text"; });
  s().key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(shown(4, 29, 30), "Home");
    EXPECT_EQ(Headless::text(6, 3, 76), rt::pad("Item", 42) + "Qty    Unit Value    Value    Date");
    // Tag mark 2, item 3, quantity 42, unit value 49, value 63, date 72.
    EXPECT_EQ(Headless::text(LIST, 2, 78), " " + rt::pad("Lamp", 38) + " " + "     2" + " " + "       $10.00" + " " +
                                               "     $20" + " " + " 3/14/26");
    EXPECT_EQ(shown(LIST + 1, 3, 38), "Sofa");
    EXPECT_EQ(shown(18, 3, 5), "Total");
    EXPECT_EQ(Headless::text(18, 9, 4), "   2");
    EXPECT_EQ(shown(18, 14, 5), "Items");
    // 2 x 10 + 500 = 520; the car, under Auto, stays out.
    EXPECT_EQ(Headless::text(18, 62, 9), "     $520");
  });
  // The first Esc returns to the header field, Enter opens the policies and the last Esc leaves
  // them. No further key is queued, so the table has to close by itself.
  s().key(keys::ESC).key(keys::ENTER).key(keys::ESC);
  EXPECT_TRUE(run(inventory::INVINSTU));
  EXPECT_TRUE(s().done()) << "leaving the policies left the table";
}

TEST_F(ItemTables, ThePickerOfItemsByTypeGivesTheItemToItsCaller) {
  add_item({.description = "Saw", .type = "Tools"});
  add_item({.description = "Lamp", .type = "Lighting"});
  data::file::INVEN.clear();
  data::G.ACTION = data::action::PICK;
  s().check([] {
    EXPECT_EQ(shown(3, 39, 22), "Inventory List By Type");
    EXPECT_EQ(shown(4, 38, 8), "Locate :");
    EXPECT_EQ(shown(6, 20, 30), "Type             Item");
    EXPECT_EQ(shown(LIST, 20, 59), "Lighting         Lamp");
    EXPECT_NE(Headless::row_text(1).find("Select"), std::string::npos);
  });
  // Ins and Del must do nothing in the picker, which the count of 2 at the end confirms. Then "t"
  // moves to Tools and Enter picks the saw.
  s().keys({keys::INS, keys::DEL}).text("t").pause(600).key(keys::ENTER);
  EXPECT_TRUE(run(inventory::INTYLU));
  // A pick sets the action back to NONE and leaves the chosen item in data::INV for the caller.
  EXPECT_EQ(data::G.ACTION, data::action::NONE);
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Saw");
  EXPECT_EQ(count("INVEN"), 2);
}

TEST_F(ItemTables, ThePickerReturnsAtOnceWhenThereAreNoItems) {
  data::G.ACTION = data::action::PICK;
  s().key('x');
  EXPECT_TRUE(run(inventory::INTYLU));
  // The action still being PICK is how a caller can tell that nothing was chosen.
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
  // The queued key is still there, so the picker returned without reading the keyboard.
  EXPECT_EQ(s().remaining(), 1);
}

}  // namespace
}  // namespace inv::test
