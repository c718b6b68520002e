// Set Up -> Locations: adding, renaming, locating and deleting locations, as
// the user does it, with the items that use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/records/room.h"
#include "data/working_storage.h"
#include "inventory/rooms_types.h"
#include "platform/kit/idle.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/rooms_types_fixture.h"

namespace inv::test {
namespace {

using Names = std::vector<std::string>;

// Each test queues its keys and looks first; run() then plays them against RMTU, and the lines
// after it check what was stored. gtest builds a new fixture for each test, so none sees another's
// locations.
class Locations : public ::testing::Test, public RoomsTypes {
 protected:
  bool run() { return h.run([] { inventory::RMTU(); }); }
  Script& s() { return h.script(); }
};

TEST_F(Locations, ShowsTheTableAtTheRightOfTheScreen) {
  add_rooms({"Kitchen", "Den"});
  s().check([] {
    EXPECT_EQ(Headless::text(4, 60, 10), "Locations:");
    EXPECT_EQ(Headless::text(5, 53, 8), "Locate :");
    EXPECT_EQ(listed(1), "Den");
    EXPECT_EQ(listed(2), "Kitchen");
    EXPECT_EQ(Headless::text(20, 2, 19), "Print location list");
    // The bar: the list colours reversed, one row across the list.
    EXPECT_EQ(Headless::bg(list_screen_row(1), 51), 7);
    EXPECT_EQ(Headless::bg(list_screen_row(1), 77), 7);
    EXPECT_EQ(Headless::bg(list_screen_row(2), 52), 1);
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
}

TEST_F(Locations, AnEmptyListStartsAnAddOnItsFirstRow) {
  s().check([] {
    EXPECT_EQ(rt::screen().at(list_screen_row(1), 51).ch, rt::cp437_cell(16));
    EXPECT_EQ(rt::screen().at(list_screen_row(1), 77).ch, rt::cp437_cell(17));
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  // No Ins is needed: with nothing to highlight the table is adding already. Once the name is
  // stored it is back on its list, so a single Esc leaves.
  s().text("Kitchen").key(keys::ENTER);
  s().check([] { EXPECT_EQ(listed(1), "Kitchen"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(rooms(), Names{"Kitchen"});
  EXPECT_EQ(data::XME.LASTROOM.clip(), "Kitchen");
}

// Twelve names fill the page. Ins moves them up one row, B3 from row 12 to row 11, which frees row
// 12 for the entry.
TEST_F(Locations, AnAddOnAFullPageScrollsItUpOneLine) {
  add_rooms({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1", "B2", "B3"});
  s().key(keys::INS);
  s().check([] {
    EXPECT_EQ(listed(11), "B3");
    EXPECT_EQ(rt::screen().at(list_screen_row(12), 51).ch, rt::cp437_cell(16));
  });
  s().text("C1").key(keys::ENTER);
  // C1 sorts last, yet shows on row 1: after the add the page starts at the new record.
  s().check([] { EXPECT_EQ(listed(1), "C1"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(rooms().back(), "C1");
}

TEST_F(Locations, KitchenInCapitalsIsRefusedAfterKitchen) {
  add_rooms({"Kitchen"});
  s().key(keys::INS).text("KITCHEN").key(keys::ENTER);
  s().check([this] {
    EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30));
    EXPECT_EQ(Headless::text(list_screen_row(2), 52, 7), "KITCHEN");
    EXPECT_GE(h.display().beeps(), 1);
  });
  // The refused form stays open with what was typed: Ctrl-Esc gives it up, and the Esc after it
  // leaves the table.
  s().key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(rooms(), Names{"Kitchen"});
}

// Names are told apart and ordered as the root collation does at secondary
// strength: an accent or a stroke makes another name, letter case does not.
TEST_F(Locations, NamesOfAnyScriptAreOrderedAndUniqueAsTheirCollationSays) {
  s().text("Küche").key(keys::ENTER);
  for (const char* name : {"Kuche", "Łódź", "Lodz", "Ærø", "東京", "Attic"})
    s().key(keys::INS).text(name).key(keys::ENTER);
  // Küche and Kuche were both taken, as the umlaut is a secondary difference; KÜCHE differs from
  // Küche in case only, a tertiary one, and is refused.
  s().key(keys::INS).text("KÜCHE").key(keys::ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30)); });
  s().key(keys::CTRL_ESC).key(keys::CTRL_PGUP).check([] {
    const Names want{"Ærø", "Attic", "Kuche", "Küche", "Lodz", "Łódź", "東京"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(listed(static_cast<int>(i) + 1), want[i]) << i;
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  // Æ sorts like the letters ae, so Ærø comes before Attic (e before t); Ł sorts next to L, so
  // Łódź follows Lodz.
  EXPECT_EQ(rooms(), (Names{"Ærø", "Attic", "Kuche", "Küche", "Lodz", "Łódź", "東京"}));
}

TEST_F(Locations, ARenameMovesEveryItemOfTheOldName) {
  add_rooms({"Den", "Kitchen"});
  add_item("Toaster", "Kitchen");
  add_item("Kettle", "kitchen");  // stored as typed on the item form
  add_item("Sofa", "Den");
  // Down moves from Den to Kitchen and Enter opens it for change. The field still holds the old
  // name, so it is emptied before the new one is typed.
  s().key(keys::DOWN).key(keys::ENTER);
  clear_name(s());
  s().text("Galley").key(keys::ENTER);
  s().check([] { EXPECT_EQ(listed(2), "Galley"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(rooms(), (Names{"Den", "Galley"}));
  // Kettle was stored under kitchen in small letters and moves too: the rename matches the old
  // name whatever its case.
  EXPECT_EQ(items_by_location(), (Names{"Den/Sofa", "Galley/Kettle", "Galley/Toaster"}));
  EXPECT_EQ(data::XME.LASTROOM.clip(), "Galley");
}

TEST_F(Locations, ARenameToAnotherLocationsNameTouchesNoItem) {
  add_rooms({"Den", "Kitchen"});
  add_item("Toaster", "Kitchen");
  s().key(keys::DOWN).key(keys::ENTER);
  clear_name(s());
  // DEN equals Den but for case, so the rename is refused. An item moved ahead of that check would
  // show up below under the wrong location.
  s().text("DEN").key(keys::ENTER);
  s().check([] { EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30)); });
  s().key(keys::CTRL_ESC).key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(rooms(), (Names{"Den", "Kitchen"}));
  EXPECT_EQ(items_by_location(), Names{"Kitchen/Toaster"});
}

TEST_F(Locations, ADeleteIsRefusedWhileAnItemUsesTheName) {
  add_rooms({"Den", "Kitchen"});
  add_item("Kettle", "kitchen");
  // Makes the name entered last differ from the highlighted one, so that a prompt drawn from the
  // wrong one would show.
  data::XME.LASTROOM = "Den";
  s().key(keys::DOWN).key(keys::DEL);
  // The prompt shows the highlighted location, not the one entered last.
  s().check([] {
    EXPECT_EQ(Headless::text(list_screen_row(2), 52, 7), "Kitchen");
    EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30));
  });
  s().key(keys::ENTER);
  s().check([] { EXPECT_TRUE(Headless::screen_has("Deletion not Allowed - Items Assigned")) << Headless::dump(); });
  s().key(keys::ENTER);
  // Den has no items: it goes.
  s().key(keys::UP).key(keys::DEL).key(keys::ENTER);
  s().check([] { EXPECT_EQ(listed(1), "Kitchen"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(rooms(), Names{"Kitchen"});
}

TEST_F(Locations, TheLocatorFindsALocationByItsFirstLetters) {
  add_rooms({"Attic", "Bath", "Den", "Garage", "Kitchen", "Study"});
  s().text("ga").pause(600);
  s().check([] {
    EXPECT_EQ(listed(1), "Garage");
    EXPECT_EQ(Headless::bg(list_screen_row(1), 52), 7);
    // The label "Locate :" fills columns 53 to 60, so the typed letters begin at 61. They find
    // Garage in spite of the small g.
    EXPECT_EQ(Headless::text(5, 61, 3), "ga ");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
}

TEST_F(Locations, ALookupOpensAtTheCallersValueAndEnterPicks) {
  add_rooms({"Attic", "Den", "Kitchen"});
  // PICK turns the table into a lookup that starts from the value in ROO.ROOM. "De" is no
  // location, so the page opens at the next name after it, Den, and passes Attic.
  data::G.ACTION = data::action::PICK;
  data::ROO.ROOM = "De";
  s().check([] {
    EXPECT_EQ(listed(1), "Den");
    EXPECT_NE(Headless::row_text(1).find("Select"), std::string::npos);
  });
  s().key(keys::ENTER);
  EXPECT_TRUE(run());
  // A pick sets ACTION to NONE and leaves the chosen record in ROO. After Esc, in the next test,
  // ACTION is still PICK: that is how a caller can tell the two apart.
  EXPECT_EQ(data::G.ACTION, data::action::NONE);
  EXPECT_EQ(data::ROO.ROOM.clip(), "Den");
}

TEST_F(Locations, ALookupLeftWithEscLeavesEsc) {
  add_rooms({"Attic"});
  data::G.ACTION = data::action::PICK;
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(data::G.ACTION, data::action::PICK);
  EXPECT_EQ(rt::keyboard().last_key(), keys::ESC);
}

TEST_F(Locations, AltPPrintsTheLocationListAndTheTableGoesOn) {
  add_rooms({"Attic", "Den"});
  s().key(keys::alt('P'));
  // The report waits in its routing with the work file complete.
  s().pause(1).check([] {
    std::ifstream in(rt::clip(kit::report_work_file()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("LOCATION LIST"), std::string::npos) << text;
    // Each name follows a carriage return and is padded to 25 columns: Attic is 5 + 20, Den 3 +
    // 22.
    EXPECT_NE(text.find("\rAttic" + std::string(20, ' ') + "\n\rDen" + std::string(22, ' ') + "\n"), std::string::npos)
        << text;
  });
  s().key(keys::ESC).check([] {
    EXPECT_EQ(listed(1), "Attic");
    EXPECT_EQ(listed(2), "Den");
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_FALSE(std::filesystem::exists(rt::clip(kit::report_work_file()))) << "the report deletes its work file";
}

}  // namespace
}  // namespace inv::test
