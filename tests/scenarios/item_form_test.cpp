// The item form as the user drives it: every field at its row and column in
// field order, the jump keys, the post-field steps and lookups, the totals,
// the policy's expiration, the buttons and the records after every write rule.
#include <gtest/gtest.h>

#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/working_storage.h"
#include "inventory/items.h"
#include "platform/kit/help.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }

// Screen positions: the form's window starts at screen row 2.
struct FieldAt {
  // Position is the field's number in the form and starts at 2; row and col are the screen cell
  // where its value begins.
  int position, row, col;
  const char* label;
  int jump;  // its Alt+digit, 0 none
};
// Must stay sorted by position without gaps, because at() indexes it directly: at(8) reads element
// 6, Value on row 14.
const FieldAt FIELDS[] = {
    {2, 5, 16, "Item", 1},        {3, 6, 16, "Location", 0},    {4, 7, 16, "Type", 0},
    {5, 9, 16, "Date", 2},        {6, 10, 16, "Date", 0},       {7, 13, 16, "Quantity", 3},
    {8, 14, 16, "Value", 0},      {9, 15, 16, "Cost", 0},       {10, 5, 54, "Maker", 4},
    {11, 6, 54, "Serial No.", 0}, {12, 7, 54, "Model", 0},      {13, 9, 54, "Source", 5},
    {14, 10, 54, "Bank/Card", 0}, {15, 11, 54, "Check No.", 0}, {16, 12, 54, "Invoice", 0},
    {17, 17, 16, "Policy", 6},    {18, 18, 16, "Insured For", 0}};
// Takes positions 2 to 18; nothing checks the range.
const FieldAt& at(int position) { return FIELDS[position - 2]; }
// The field being edited has the cursor, after its text (at most 25 characters).
bool edited(int position) {
  // The row must match exactly, while the column may lie from 0 to 25 cells after the start of the
  // field, as the cursor stands behind the text.
  const rt::Screen& screen = rt::screen();
  return screen.cursor_row() == at(position).row && screen.cursor_col() >= at(position).col &&
         screen.cursor_col() <= at(position).col + 25;
}
// Keeps the blanks, which matter for numbers set to the right; text_field() below trims them for
// names.
std::string field(int position, int width) { return Headless::text(at(position).row, at(position).col, width); }
std::string text_field(int position) { return rt::clip(field(position, 25)); }

// The values count up from 2 and must agree with the positions in FIELDS: ITEM is 2, VALUE 8 and
// INSURED_FOR 18. A name added in the middle shifts those after it.
enum { ITEM = 2, LOCATION, TYPE, DATE_TEXT, DATE, QUANTITY, VALUE, COST, MAKER, SERIAL, MODEL, SOURCE, BANK,
       CHECK_NO, INVOICE, POLICY, INSURED_FOR };

class ItemForm : public InventorySet {
 protected:
  ItemForm() {
    add_rooms({"Den", "Kitchen"});
    add_types({"Lighting", "Misc", "Tools"});
  }
  // The form on the item, as a table opens it.
  engine::FormResult run_change(int32_t id, uint8_t action = data::action::CHANGE) {
    // The item is read into the INVEN buffer just before the form opens on it, so the script must
    // be queued before this call and the record read again after it.
    load_item(id);
    return open_form(inventory::INVFF, action);
  }
  // A new item numbered as the tables number it.
  engine::FormResult run_add() {
    // Finds the next identifier from the last record of the key, 1 when there is none. It is
    // worked out before clear(), then put into the empty buffer the form starts from. Nothing is
    // stored here; that is left to the form.
    data::file::INVEN.open_or_create();
    data::file::INVEN.set_end(data::InvenRecord::KINVID);
    data::file::INVEN.previous();
    int32_t id = data::file::INVEN.error() ? 1 : data::INV.INVID + 1;
    data::file::INVEN.clear();
    data::INV.INVID = id;
    return open_form(inventory::INVFF, data::action::ADD);
  }
  // Sends one Tab for each step, so from must be the field the cursor is in: from ITEM to TYPE is
  // two Tabs. It does not go backwards.
  void tab_to(int from, int to) {
    for (int p = from; p < to; ++p) s().key(keys::TAB);
  }
  // Empties the field the cursor is in from its start. The width must cover the whole text; more
  // Dels than characters do no harm.
  static void clear(Script& s, int width) {
    s.key(keys::HOME);
    for (int i = 0; i < width; ++i) s.key(keys::DEL);
  }
};

TEST_F(ItemForm, EveryFieldStandsAtItsRowAndColumnInFieldOrder) {
  int32_t brightco = add_business("Brightco");
  int32_t shop = add_business("Shop");
  int32_t home = add_policy("Home", day(2026, 1, 1), day(2027, 6, 30));
  int32_t id = add_item({.description = "Lamp, brass", .type = "Lighting", .quantity = 2, .value = 10.50,
                         .cost = 4.25, .insured = 30, .maker = "Brightco", .source = "Shop", .policy = "Home",
                         .maker_id = brightco, .source_id = shop, .policy_id = home, .date = day(2026, 3, 14)});
  ASSERT_TRUE(item(id));
  // add_item has no parameters for these five fields, so they are set in the buffer that item()
  // has just filled and written back.
  data::INV.SERIAL = "SN-1";
  data::INV.MODEL = "M7";
  data::INV.BANK = "Visa";
  data::INV.CHECK = 123;
  data::INV.INVOICE = "A-9";
  data::file::INVEN.put();
  // One value for each entry of FIELDS, in the same order. The leading blanks are part of the
  // expectation: they show that numbers stand at the right edge of their fields.
  const std::string values[] = {"Lamp, brass", "Kitchen", "Lighting", "Purchase", " 3/14/26", "     2",
                                "       $10.50", "        $4.25", "Brightco", "SN-1", "M7", "Shop", "Visa",
                                "    123", "A-9", "Home", "       $30.00"};
  s().check([&values] {
    EXPECT_EQ(shown(3, 34, 14), "Inventory Item");
    for (const FieldAt& f : FIELDS) {
      // The form has two columns. Fields starting at column 16 have their label at 3 and their
      // jump digit at 12; those starting at 54 have them at 42 and 50.
      int left = f.col == 16 ? 3 : 42, mark = f.col == 16 ? 12 : 50;
      EXPECT_EQ(shown(f.row, left, static_cast<int>(std::string(f.label).size())), f.label) << f.position;
      if (f.jump) {
        EXPECT_EQ(shown(f.row, mark, 3), "(" + std::to_string(f.jump) + ")") << f.position;
      }
      EXPECT_EQ(shown(f.row, f.col - 1, 1), ":") << f.position;
      const std::string& v = values[f.position - 2];
      EXPECT_EQ(Headless::text(f.row, f.col, static_cast<int>(v.size())), v) << f.position;
    }
    EXPECT_EQ(shown(13, 24, 5), "Units");
    EXPECT_EQ(shown(13, 36, 5), "Total");
    // Totals are quantity times amount in whole dollars: 2 x 10.50 is 21, and 2 x 4.25 is 8.50,
    // shown as 9.
    EXPECT_EQ(Headless::text(14, 30, 11), "        $21");
    EXPECT_EQ(Headless::text(15, 30, 11), "         $9");
    EXPECT_EQ(shown(18, 55, 9), "Expires :");
    EXPECT_EQ(Headless::text(18, 64, 8), " 6/30/27");
    // The box, its dividing line and the button line below it.
    EXPECT_EQ(rt::screen().at(2, 1).ch, rt::cp437_cell(201));
    EXPECT_EQ(rt::screen().at(19, 80).ch, rt::cp437_cell(188));
    EXPECT_EQ(rt::screen().at(16, 1).ch, rt::cp437_cell(199));
    EXPECT_EQ(rt::screen().at(16, 40).ch, rt::cp437_cell(196));
    EXPECT_EQ(rt::screen().at(16, 80).ch, rt::cp437_cell(182));
    EXPECT_EQ(shown(20, 3, 70), "Notes   Dates   Calendar   Source   Maker   Policy   Attach   (Num");
    EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30));
  });
  // Tab goes through the fields in their order; Tab on the last one saves.
  for (const FieldAt& f : FIELDS) s().check([p = f.position] { EXPECT_TRUE(edited(p)) << p; }).key(keys::TAB);
  // The 17 Tabs queued above end with the one on Insured For, which stores the record, so no F2 is
  // needed.
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.MAKER.clip(), "Brightco");
  EXPECT_EQ(data::INV.INS_SYSID, home);
  // Amounts are kept as whole cents: 30.00 is 3000.
  EXPECT_EQ(data::INV.INSVALUE.scaled, 3000);
}

TEST_F(ItemForm, AltDigitsJumpToTheirFieldsAndTheButtonsSendTheirKeys) {
  int32_t id = add_item({.description = "Lamp"});
  for (const FieldAt& f : FIELDS) {
    if (!f.jump) continue;
    // The position is copied into the check, since the checks run long after this loop has ended.
    s().key(keys::alt_digit(f.jump)).check([p = f.position] { EXPECT_TRUE(edited(p)) << p; });
  }
  // "Calendar" at column 19 puts the cursor on the date and opens the calendar.
  s().key(keys::alt_digit(1)).click(20, 20).key(keys::RIGHT).key(keys::ENTER);
  s().check([] {
    EXPECT_TRUE(edited(DATE));
    EXPECT_EQ(field(DATE, 8), "12/22/26");
  });
  // "Dates" opens the item's dated tasks: an empty list starts an add.
  s().click(20, 12).check([] { EXPECT_EQ(shown(3, 39, 5), "Dates") << Headless::dump(); });
  // Ctrl+Esc and Esc lead back out of the dated tasks to the item form, where Ctrl+Enter stores
  // the date picked before.
  s().key(keys::CTRL_ESC).key(keys::ESC).key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.DATE, day(2026, 12, 22));
}

TEST_F(ItemForm, ANewItemStartsAtTheLastLocationAndTypeAndFillsQuantityAndInsuredValue) {
  // The form takes the last location and type from here. The last description is set as well to
  // show that it is not taken over: the Item field must start empty.
  data::XME.LASTROOM = "Den";
  data::XME.LASTTYPE = "Tools";
  data::XME.LASTDESCRIP = "Old description";
  s().check([] {
    EXPECT_EQ(text_field(ITEM), "");
    EXPECT_EQ(text_field(LOCATION), "Den");
    EXPECT_EQ(text_field(TYPE), "Tools");
    EXPECT_EQ(text_field(DATE_TEXT), "Purchase");
    EXPECT_EQ(shown(18, 64, 8), "") << "no policy, no expiration";
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  // Six Enters lead from Item through Location, Type, both date fields and Quantity to Value.
  // Leaving Quantity is what turns its 0 into 1.
  s().text("Drill").keys({keys::ENTER, keys::ENTER, keys::ENTER, keys::ENTER, keys::ENTER, keys::ENTER});
  s().check([] { EXPECT_EQ(field(QUANTITY, 6), "     1") << "0 becomes 1"; });
  // Leaving Value copies it to Insured For, which is still 0 on this new item. The total follows
  // too: 1 x 50.
  s().text("50").key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(field(INSURED_FOR, 13), "       $50.00");
    EXPECT_EQ(Headless::text(14, 30, 11), "        $50");
  });
  s().text("40").key(keys::ENTER).key(keys::CTRL_ENTER);
  engine::FormResult r = run_add();
  EXPECT_TRUE(r.written());
  // The file was empty, so the new item has number 1.
  ASSERT_TRUE(item(1));
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Drill");
  EXPECT_EQ(data::INV.ROOM.clip(), "Den");
  EXPECT_EQ(data::INV.TYPE.clip(), "Tools");
  EXPECT_EQ(data::INV.DATEDESC.clip(), "Purchase");
  EXPECT_EQ(data::INV.QTY, 1);
  EXPECT_EQ(data::INV.VALUE.scaled, 5000);
  EXPECT_EQ(data::INV.COST.scaled, 4000);
  EXPECT_EQ(data::INV.INSVALUE.scaled, 5000);
}

TEST_F(ItemForm, AValueFillsInsuredForOnlyOnANewItemWhoseInsuredForIsZero) {
  data::XME.LASTROOM = "Den";
  data::XME.LASTTYPE = "Tools";
  // Insured For is filled with 10 before the value is typed. The 50 must then leave it alone, so
  // 1000 cents are stored and not 5000.
  s().text("Saw").key(keys::alt_digit(6)).key(keys::DOWN).text("10").key(keys::alt_digit(3)).key(keys::DOWN);
  s().text("50").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_add().written());
  ASSERT_TRUE(item(1));
  EXPECT_EQ(data::INV.INSVALUE.scaled, 1000);
  // A change never copies.
  int32_t id = add_item({.description = "Rake", .value = 5});
  // This item also has an insured value of 0, but it is an existing record, so the new value of 70
  // is not copied.
  s().key(keys::alt_digit(3)).key(keys::DOWN).text("70").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.VALUE.scaled, 7000);
  EXPECT_EQ(data::INV.INSVALUE.scaled, 0);
}

TEST_F(ItemForm, TheTotalsFollowQuantityValueAndCost) {
  int32_t id = add_item({.description = "Chair", .quantity = 2, .value = 10.50, .cost = 4});
  s().check([] {
    EXPECT_EQ(Headless::text(14, 30, 11), "        $21");
    EXPECT_EQ(Headless::text(15, 30, 11), "         $8");
  });
  // With the quantity at 3 the totals are 3 x 10.50 = 31.50, shown as 32, and 3 x 4 = 12. Enter
  // then passes Value, and a cost of 5 makes 15.
  s().key(keys::alt_digit(3)).text("3").key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(Headless::text(14, 30, 11), "        $32");
    EXPECT_EQ(Headless::text(15, 30, 11), "        $12");
  });
  s().key(keys::ENTER).text("5").key(keys::ENTER);
  s().check([] { EXPECT_EQ(Headless::text(15, 30, 11), "        $15"); });
  s().key(keys::CTRL_ESC);
  // Left with Ctrl+Esc, so the totals were followed on screen without anything being written.
  EXPECT_FALSE(run_change(id).written());
}

TEST_F(ItemForm, ALocationOrTypeMustExistAndIsKeptAsTypedWhenItDoes) {
  struct Case {
    int position;
    std::string typed;
    bool pick;              // the lookup opens; Enter picks the first name after the text, Esc leaves it
    std::string stored;     // "" when nothing is written
  };
  // Names are matched in any letter case. From Garage the lookup offers Kitchen, the next name
  // after it among Den and Kitchen; from Paint it offers Tools, after Lighting and Misc.
  const Case cases[] = {{LOCATION, "kitchen", false, "kitchen"}, {LOCATION, "Garage", true, "Kitchen"},
                        {LOCATION, "Garage", false, ""},         {TYPE, "tools", false, "tools"},
                        {TYPE, "Paint", true, "Tools"},          {TYPE, "Paint", false, ""}};
  for (const Case& c : cases) {
    int32_t id = add_item({.description = "Lamp", .room = "Den", .type = "Lighting"});
    tab_to(ITEM, c.position);
    s().text(c.typed).key(keys::ENTER);
    // Stored text equal to the typed text marks the cases where the name exists, so no lookup is
    // expected for them.
    bool exists = c.stored == c.typed;
    if (!exists) {
      s().check([] { EXPECT_TRUE(screen_has("Locate :")) << "the lookup"; });
      if (c.pick) {
        s().key(keys::ENTER);
      } else {
        s().key(keys::ESC);
        s().check([this, &c] {
          EXPECT_TRUE(edited(c.position)) << "the cursor stays in the field";
          EXPECT_EQ(text_field(c.position), c.typed);
          // At least one beep, not exactly one: the same display serves the cases before this one
          // too.
          EXPECT_GE(h.display().beeps(), 1);
        });
      }
    }
    // A refused name would hold the form open if it were stored, so those cases are left with
    // Ctrl+Esc.
    s().key(c.stored.empty() ? keys::CTRL_ESC : keys::CTRL_ENTER);
    EXPECT_EQ(run_change(id).written(), !c.stored.empty()) << c.typed;
    ASSERT_TRUE(item(id));
    std::string kept = c.position == LOCATION ? data::INV.ROOM.clip() : data::INV.TYPE.clip();
    // When nothing was written the record must still have what it was made with, Den or Lighting.
    EXPECT_EQ(kept, c.stored.empty() ? (c.position == LOCATION ? "Den" : "Lighting") : c.stored) << c.typed;
  }
}

// A date with its four-digit year is stored in that year; an amount typed
// with a decimal comma is refused, saying what the field takes, and stored
// once it is typed as the field takes it.
TEST_F(ItemForm, DatesAndAmountsAreStoredAsTypedOrRefusedWithWhy) {
  int32_t id = add_item({.description = "Lamp", .value = 3, .date = day(2026, 1, 5)});
  // Alt+2 lands on the date's description, so one Tab is needed to reach the date itself. Two more
  // Tabs go past Quantity to Value.
  s().key(keys::alt_digit(2)).key(keys::TAB).text("03/15/2024");
  s().check([] { EXPECT_EQ(field(DATE, 10), "03/15/2024") << Headless::dump(); });
  s().key(keys::TAB).key(keys::TAB).text("1234,50").key(keys::ENTER);
  s().check([] { EXPECT_TRUE(screen_has("Type an amount such as 1234.50 or 1,234.50.")) << Headless::dump(); });
  // Enter closes the message. The refused text must still stand in the field, so the user can
  // correct it instead of typing it all again.
  s().key(keys::ENTER).check([] {
    EXPECT_TRUE(edited(VALUE)) << "the cursor stays on the value";
    EXPECT_EQ(rt::clip(field(VALUE, 13)), "1234,50");
  });
  // 13 is the width of the amount field, enough to remove "1234,50" before the amount is typed
  // again.
  clear(s(), 13);
  s().text("1,234.50").key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.DATE, day(2024, 3, 15));
  EXPECT_EQ(data::INV.VALUE.scaled, 123450);
}

// The lookups keep their print labels (and the blank line under them) off
// the form's bottom line while they are open over it.
TEST_F(ItemForm, ALookupLeavesTheFormsCommandWordsInPlace) {
  int32_t id = add_item({.description = "Lamp", .room = "Den", .maker = "Acme"});
  add_business("Acme");
  // Both checks compare the bottom line with this text, by reference; it lives until run_change
  // below has played them.
  const std::string words = "Notes   Dates   Calendar   Source   Maker   Policy   Attach   (Num";
  s().key(keys::TAB).text("Garage").key(keys::ENTER);
  s().check([&words] {
    EXPECT_TRUE(screen_has("Locations:")) << "the location lookup";
    EXPECT_EQ(shown(20, 3, 70), words) << Headless::dump();
  });
  // The click goes to the form's bottom line while the lookup lies over it. Nothing may answer it,
  // so the lookup must still be there after a pause.
  s().click(20, 2).pause(1).check([] { EXPECT_TRUE(screen_has("Locations:")) << "no report: the lookup is still open"; });
  s().key(keys::ESC).key(keys::alt('M'));
  s().check([&words] {
    EXPECT_TRUE(screen_has("Businesses")) << "the business lookup";
    EXPECT_EQ(shown(20, 3, 70), words) << Headless::dump();
  });
  s().key(keys::ESC).key(keys::CTRL_ESC);
  EXPECT_FALSE(run_change(id).written());
}

TEST_F(ItemForm, ALocationAddedInTheLookupAndNotPickedIsNotTakenForTheOneTyped) {
  int32_t id = add_item({.description = "Lamp", .room = "Den"});
  // The location form under the lookup edits the remembered location too.
  s().key(keys::TAB).text("Garage").key(keys::ENTER);
  // Ins adds Attic in the lookup, and Esc then leaves without picking. Attic is now a valid
  // location and the last one edited, yet the item's field must still say Garage.
  s().key(keys::INS).text("Attic").key(keys::ENTER).key(keys::ESC);
  s().check([] { EXPECT_EQ(text_field(LOCATION), "Garage"); });
  // Storing checks the location again. Garage is still unknown, so the lookup opens a second time
  // instead of the record being written.
  s().key(keys::CTRL_ENTER);
  s().check([] { EXPECT_TRUE(screen_has("Locations:")) << "Garage still names no location"; });
  s().key(keys::ESC).key(keys::CTRL_ESC);
  EXPECT_FALSE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.ROOM.clip(), "Den");
}

TEST_F(ItemForm, ThePolicyTextKeepsItsPolicyLooksUpANewOneOrClearsIt) {
  // Two policies of the same type, told apart by their expiration. The item is linked to the
  // second, so a lookup by name alone would wrongly move it to the first.
  int32_t first = add_policy("Home", 0, day(2027, 1, 31));
  int32_t second = add_policy("Home", 0, day(2027, 2, 28));
  int32_t car = add_policy("Auto");
  struct Case {
    std::string typed;  // "" leaves the text alone (an unrelated edit)
    int32_t policy;
    std::string stored;
  };
  // HOME differs from the stored text just in letter case, so the link to the second policy stays
  // while the text is stored as typed.
  const Case cases[] = {{"", second, "Home"},   // the second of two Home policies stays
                        {"HOME", second, "HOME"},
                        {"auto", car, "auto"},  // another type: its first policy, the text as typed
                        {"-", 0, ""}};          // an emptied field: no policy
  for (const Case& c : cases) {
    int32_t id = add_item({.description = "Lamp", .policy = "Home", .policy_id = second});
    s().check([] { EXPECT_EQ(Headless::text(18, 64, 8), " 2/28/27"); });
    if (c.typed.empty()) {
      // Alt+4 and Down reach Serial No., a field that has nothing to do with the policy.
      s().key(keys::alt_digit(4)).key(keys::DOWN).text("SN-9");
    } else {
      s().key(keys::alt_digit(6));
      clear(s(), 30);
      // "-" is a mark of this table and is not typed: the field is left empty, which must clear
      // both the text and the link.
      if (c.typed != "-") s().text(c.typed);
    }
    s().key(keys::CTRL_ENTER);
    EXPECT_TRUE(run_change(id).written()) << c.typed;
    ASSERT_TRUE(item(id));
    EXPECT_EQ(data::INV.INS_SYSID, c.policy) << c.typed;
    EXPECT_EQ(data::INV.INSUR.clip(), c.stored) << c.typed;
  }
  // If the two identifiers were equal, the cases above could not show which of the two was kept.
  EXPECT_NE(first, second);
}

TEST_F(ItemForm, APolicyThatDoesNotExistOpensTheLookupAndCannotBeStored) {
  add_policy("Auto");
  int32_t home = add_policy("Home", 0, day(2027, 1, 31));
  int32_t id = add_item({.description = "Lamp"});
  // Storing from within the field checks the policy too. Home is the first type after Boat, so the
  // lookup opens on it.
  s().key(keys::alt_digit(6)).text("Boat").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(shown(7, 50, 30), "Home") << "the lookup, near Boat"; });
  s().key(keys::ESC);
  s().check([this] {
    EXPECT_TRUE(edited(POLICY));
    EXPECT_GE(h.display().beeps(), 1);
  });
  // The first Enter leaves the field, which still holds Boat and so opens the lookup again; the
  // second picks Home, and its expiration appears at once.
  s().key(keys::ENTER).key(keys::ENTER);
  s().check([] {
    EXPECT_EQ(rt::clip(field(POLICY, 30)), "Home");
    EXPECT_EQ(Headless::text(18, 64, 8), " 1/31/27");
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.INS_SYSID, home);
  EXPECT_EQ(data::INV.INSUR.clip(), "Home");
}

TEST_F(ItemForm, AltPPicksAPolicyFromTheItemsOwnAndPutsTheCursorOnPolicy) {
  add_policy("Auto");
  add_policy("Home");
  int32_t zoo = add_policy("Zoo");
  struct Case {
    int32_t linked;  // 77: a policy that is gone
    std::string text;
  };
  // The policies are numbered 1 to 3 as added, so 2 is Home, while 77 exists nowhere. In both
  // cases the lookup must open on Home, and one step down from there is Zoo.
  for (const Case& c : {Case{2, "Home"}, Case{77, "Home"}}) {
    int32_t id = add_item({.description = "Lamp", .policy = c.text, .policy_id = c.linked});
    s().key(keys::alt('P'));
    s().check([] { EXPECT_EQ(shown(7, 50, 30), "Home"); });
    s().keys({keys::DOWN, keys::ENTER});
    s().check([] { EXPECT_TRUE(edited(POLICY)); });
    s().key(keys::CTRL_ENTER);
    EXPECT_TRUE(run_change(id).written());
    ASSERT_TRUE(item(id));
    EXPECT_EQ(data::INV.INS_SYSID, zoo);
    EXPECT_EQ(data::INV.INSUR.clip(), "Zoo");
  }
}

TEST_F(ItemForm, MakerAndSourceArePickedFromTheBusinessesAndKeepTheirWholeName) {
  const std::string long_name = "Consolidated Household Furnishings";  // 34 characters, the field shows 25
  add_business("Acme");
  int32_t consolidated = add_business(long_name);
  int32_t id = add_item({.description = "Lamp"});
  s().key(keys::alt('M'));
  s().check([] { EXPECT_EQ(shown(3, 54, 10), "Businesses"); });
  // The list is in name order: Acme first, then the long name one step down.
  s().keys({keys::DOWN, keys::ENTER});
  s().check([&long_name] {
    EXPECT_TRUE(edited(MAKER));
    EXPECT_EQ(field(MAKER, 25), long_name.substr(0, 25));
  });
  // The source lookup starts on the first business, so Enter alone takes Acme, whose number is 1.
  s().key(keys::alt('S')).key(keys::ENTER);
  s().check([] {
    EXPECT_TRUE(edited(SOURCE));
    EXPECT_EQ(text_field(SOURCE), "Acme");
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  // The field shows 25 of the 34 characters. Storing must not cut the name to what the screen
  // holds.
  EXPECT_EQ(data::INV.MAKER.clip(), long_name) << "a field the user did not touch keeps its value";
  EXPECT_EQ(data::INV.MAKID, consolidated);
  EXPECT_EQ(data::INV.SELLOR.clip(), "Acme");
  EXPECT_EQ(data::INV.SOUID, 1);
}

TEST_F(ItemForm, OpeningShowsTheLinkedBusinessesNamesAndANameTypedOverUnlinksIt) {
  int32_t acme = add_business("Acme Group");  // renamed since the copies were written
  int32_t best = add_business("Best");
  // The source text is an older copy that differs from the linked business's name. The form shows
  // the business's own name and, when stored, writes it over the copy.
  int32_t id = add_item({.description = "Lamp", .maker = "", .source = "Acme", .maker_id = 0, .source_id = acme});
  s().check([] {
    EXPECT_EQ(text_field(SOURCE), "Acme Group");
    EXPECT_EQ(text_field(MAKER), "") << "a source and no maker";
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(data::INV.SELLOR.clip(), "Acme Group");

  struct Case {
    int position;
    std::string typed;
    int32_t link;
  };
  // A typed name that no business has sets the link to 0. BEST still names the business Best, so
  // its link is kept, with the letters as typed.
  for (const Case& c : {Case{MAKER, "Best Ltd", 0}, Case{MAKER, "BEST", best}, Case{SOURCE, "Corner shop", 0}}) {
    int32_t other = add_item({.description = "Sofa", .maker = "Best", .source = "Best", .maker_id = best,
                              .source_id = best});
    s().key(keys::alt_digit(c.position == MAKER ? 4 : 5)).text(c.typed).key(keys::CTRL_ENTER);
    EXPECT_TRUE(run_change(other).written());
    ASSERT_TRUE(item(other));
    int32_t kept = c.position == MAKER ? data::INV.MAKID : data::INV.SOUID;
    std::string name = c.position == MAKER ? data::INV.MAKER.clip() : data::INV.SELLOR.clip();
    EXPECT_EQ(kept, c.link) << c.typed;
    EXPECT_EQ(name, c.typed);
  }
}

TEST_F(ItemForm, ABusinessRenamedFromTheLookupLeavesTheItemInHandAndShowsItsNewName) {
  int32_t acme = add_business("Acme");
  int32_t id = add_item({.description = "Lamp", .maker = "Acme", .maker_id = acme});
  add_item({.description = "Sofa", .maker = "Acme", .maker_id = acme});
  // The maker is typed over but not yet stored when the lookup opens from the source, so the form
  // holds a change that the renaming must not undo.
  s().key(keys::alt_digit(4)).text("Lamp maker").key(keys::alt('S'));
  // Ctrl+Enter edits the business under the bar: the rename walks the items.
  s().key(keys::CTRL_ENTER).text("Acme Group").key(keys::CTRL_ENTER).key(keys::ESC);
  s().check([] {
    EXPECT_EQ(text_field(MAKER), "Lamp maker") << "typed over: no longer the business's copy";
    EXPECT_TRUE(edited(SOURCE));
  });
  // Picking the business again links the maker to it and brings in the new name, replacing the
  // text typed over it.
  s().key(keys::alt('M')).key(keys::ENTER);
  s().check([] { EXPECT_EQ(text_field(MAKER), "Acme Group"); });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_change(id).written());
  ASSERT_TRUE(item(id));
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Lamp");
  EXPECT_EQ(data::INV.MAKER.clip(), "Acme Group");
  EXPECT_EQ(data::INV.MAKID, acme);
  // The second item was not opened at all: its copy of the name was changed by the renaming
  // itself.
  ASSERT_TRUE(item(id + 1));
  EXPECT_EQ(data::INV.MAKER.clip(), "Acme Group");
}

TEST_F(ItemForm, NotesAndDatesOfANewItemNeedItsRequiredFieldsFirst) {
  data::XME.LASTROOM = "Den";
  data::XME.LASTTYPE = "Tools";
  const std::pair<int, std::string> cases[] = {{keys::alt('N'), "Complete required fields before adding notes."},
                                               {keys::alt('D'), "Complete all fields before adding notes."}};
  // No description has been typed, so either key must be answered with a message. Enter closes it
  // and Ctrl+Esc leaves the form with nothing added.
  for (const auto& [key, message] : cases) {
    bool shown_message = false;
    s().key(key).check([&] { shown_message = screen_has(message); }).key(keys::ENTER).key(keys::CTRL_ESC);
    EXPECT_FALSE(run_add().added());
    EXPECT_TRUE(shown_message) << message;
  }
  EXPECT_EQ(count("INVEN"), 0);
}

TEST_F(ItemForm, NotesOfANewItemCheckItsNamesBeforeAddingIt) {
  // The form takes this location over as its start value. The required fields are then all filled,
  // and it is the check of the names that must stop the note.
  data::XME.LASTROOM = "Nowhere";  // no such location
  data::XME.LASTTYPE = "Tools";
  s().text("Lamp").key(keys::alt('N'));
  s().check([] { EXPECT_TRUE(screen_has("Locations:")) << "the location lookup"; });
  s().key(keys::ESC);
  s().check([this] {
    EXPECT_TRUE(edited(LOCATION));
    EXPECT_GE(h.display().beeps(), 1);
  });
  s().key(keys::CTRL_ESC);
  EXPECT_FALSE(run_add().added());
  // The refusal comes before the item is added, so no half-finished record is left behind.
  EXPECT_EQ(count("INVEN"), 0);
}

TEST_F(ItemForm, NotesOfANewCompleteItemAddItAndItStaysWhenTheFormIsLeft) {
  data::XME.LASTROOM = "Den";
  data::XME.LASTTYPE = "Tools";
  // A note is stored under its item's number, so the form adds the item before opening the note.
  // The message line changes from adding to editing because the record now exists.
  s().text("Lamp").key(keys::alt('N'));
  s().check([] { EXPECT_EQ(shown(3, 3, 76), "Notes: Lamp"); });
  s().text("From grandmother").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  s().key(keys::CTRL_ESC);
  engine::FormResult r = run_add();
  // Ctrl+Esc came after the item had been added: it gives up later changes but does not take the
  // item or its note away, and the outcome tells the caller so.
  EXPECT_EQ(r.outcome, engine::FormResult::Outcome::AddedThenCancelled);
  ASSERT_TRUE(item(1));
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Lamp");
  EXPECT_EQ(note("INVEN", 1), "From grandmother");
}

TEST_F(ItemForm, DatesOfANewCompleteItemAddItAndOpenItsTasks) {
  data::XME.LASTROOM = "Den";
  data::XME.LASTTYPE = "Tools";
  // Takes number 1, so the lamp becomes 2 and its tasks can be told from those of another item.
  add_item({.description = "Other"});
  s().text("Lamp").key(keys::alt('D'));
  s().check([] { EXPECT_EQ(shown(3, 39, 5), "Dates"); });
  s().key(keys::TAB).text("Warranty ends").key(keys::ENTER).key(keys::ESC);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Editing an existing record", 30)); });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_add().written());
  EXPECT_EQ(tasks(2), std::vector<std::string>{"Warranty ends"});
  // Two items and not three: the final Ctrl+Enter updates the lamp added by Alt+D instead of
  // adding it again.
  EXPECT_EQ(count("INVEN"), 2);
}

TEST_F(ItemForm, DeletingAnItemTakesItsTasksAndNotesButNotWhileAClaimHoldsIt) {
  int32_t lamp = add_item({.description = "Lamp"});
  int32_t sofa = add_item({.description = "Sofa"});
  // Each item gets two tasks and two notes, one under the label of the tasks and one under its
  // own, so both kinds must go with it.
  for (int32_t i : {lamp, sofa}) {
    add_task(i, day(2026, 1, 1), "Service");
    add_task(i, day(2026, 2, 1), "Appraisal");
    add_note("DATES", i, "tasks");
    add_note("INVEN", i, "item");
  }
  // The line alone is enough to hold the sofa: no claim record with number 1 is made here.
  add_line(1, sofa, 0);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30)); });
  // Notes and Dates must not open while an item is being deleted. If one of them did, Enter would
  // go there and the lamp would still exist.
  s().keys({keys::alt('N'), keys::alt('D'), keys::ENTER});
  EXPECT_TRUE(run_change(lamp, data::action::DELETE).written());
  EXPECT_FALSE(item(lamp));
  EXPECT_TRUE(tasks(lamp).empty());
  EXPECT_EQ(note("DATES", lamp), "<none>");
  EXPECT_EQ(note("INVEN", lamp), "<none>");

  bool refused = false;
  // The first Enter asks for the deletion and the second closes the refusal. The sofa's tasks and
  // notes are then checked as well, because a refused deletion must not have removed part of them.
  s().key(keys::ENTER).check([&] { refused = screen_has("Related claim must be deleted first."); }).key(keys::ENTER);
  EXPECT_FALSE(run_change(sofa, data::action::DELETE).written());
  EXPECT_TRUE(refused);
  EXPECT_TRUE(item(sofa));
  EXPECT_EQ(tasks(sofa).size(), 2u);
  EXPECT_EQ(note("DATES", sofa), "tasks");
  EXPECT_EQ(note("INVEN", sofa), "item");
}

TEST_F(ItemForm, F1InCostOpensThePurchaseHelpPage) {
  // The test runs in a temporary directory, so the help file is named by its path in the source
  // tree.
  kit::set_help_window_file(INV_SOURCE_DIR "/resources/ZUL.HLP");
  int32_t id = add_item({.description = "Lamp"});
  bool page = false;
  // Alt+3 lands on Quantity, and two steps down is Cost, the field whose help page is asked for.
  s().key(keys::alt_digit(3)).keys({keys::DOWN, keys::DOWN, keys::f(1)});
  // The title alone is not enough: it could also stand over the notice that a page is missing, so
  // that notice must be absent.
  s().check([&page] { page = screen_has("Help: PURCHASE") && !screen_has("There is no help page"); });
  s().key(keys::ESC).key(keys::CTRL_ESC);
  run_change(id);
  EXPECT_TRUE(page);
}

}  // namespace
}  // namespace inv::test
