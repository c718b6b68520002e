// A form that calls a table that calls a form: an item being edited, its
// location looked up, and the location renamed from the lookup. The rename
// walks the items; the item form then saves the item it was editing.
#include <gtest/gtest.h>

#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/working_storage.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "inventory/rooms_types.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/rooms_types_fixture.h"

namespace inv::test {
namespace {

class NestedLookup : public ::testing::Test, public RoomsTypes {};

// An item form of two fields: the description and the location, which must
// name a location (the location table opens in lookup mode when it does not).
engine::FormConfig item_form() {
  engine::FormConfig c;
  c.procedure = "ItemF";
  c.file = &data::file::INVEN;
  c.other_files = {&data::file::ROOM};
  c.place = [](const engine::FormRequest&) { return rt::Rect{3, 1, 6, 45}; };
  engine::Lookup location{&data::file::ROOM, data::RoomRecord::BY_ROOM, rt::VarRef(data::ROO.ROOM), inventory::RMTU};
  c.fields = {{2, 3, rt::Picture::text(8), rt::VarRef(data::INV.DESCRIP_A), nullptr, nullptr, ""},
              {3, 3, rt::Picture::text(25), rt::VarRef(data::INV.ROOM), nullptr,
               [location](engine::RecordForm& f, bool validate) {
                 return !validate || engine::validate_lookup(f, rt::VarRef(data::INV.ROOM), location);
               },
               ""}};
  return c;
}

TEST_F(NestedLookup, ALocationRenamedFromTheLookupLeavesTheItemFormSavingItsOwnItem) {
  add_rooms({"Den", "Kitchen"});
  add_item("Lamp", "Den");
  add_item("Sofa", "Kitchen");
  add_item("Toaster", "Kitchen");
  h.script().key(keys::ENTER).text("Galley").key(keys::ENTER);
  // The lookup opens at the first location after Galley: Kitchen. Ctrl+Enter
  // renames it there, which moves Sofa and Toaster to the new name.
  h.script().check([] { EXPECT_EQ(listed(1), "Kitchen"); });
  h.script().key(keys::CTRL_ENTER);
  clear_name(h.script());
  h.script().text("Kitchens").key(keys::ENTER);
  h.script().check([] { EXPECT_EQ(listed(1), "Kitchens"); });
  h.script().key(keys::ENTER);  // picks it: the form goes on and saves
  bool written = false;
  EXPECT_TRUE(h.run([&] {
    data::file::INVEN.clear();
    data::INV.INVID = 1;
    data::file::INVEN.open_or_create();
    data::file::INVEN.get(data::InvenRecord::KINVID);
    written = engine::RecordForm(item_form()).run({data::action::CHANGE, 0}).written();
  })) << Headless::dump();
  EXPECT_TRUE(written);
  EXPECT_EQ(items_by_location(), (std::vector<std::string>{"Kitchens/Lamp", "Kitchens/Sofa", "Kitchens/Toaster"}));
}

}  // namespace
}  // namespace inv::test
