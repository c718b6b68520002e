// Set Up -> Types: the same table and form over the item types.
#include <gtest/gtest.h>

#include "data/records/inven.h"
#include "data/working_storage.h"
#include "inventory/rooms_types.h"
#include "platform/runtime/keyboard/keys.h"
#include "scenarios/rooms_types_fixture.h"

namespace inv::test {
namespace {

using Names = std::vector<std::string>;

class Types : public ::testing::Test, public RoomsTypes {
 protected:
  bool run() { return h.run([] { inventory::TYTU(); }); }
};

// Chair becomes Seat and so sorts behind Lamp, from row 1 to row 2. The bar goes with it, and the
// delete that follows therefore hits Seat. It is refused because the rename has already moved the
// oak chair to that type.
TEST_F(Types, ARenameMovesTheItemsTypeAndADeleteIsRefusedWhileUsed) {
  add_types({"Chair", "Lamp"});
  add_item("Oak chair", "Den", "Chair");
  h.script().check([] {
    EXPECT_EQ(Headless::text(4, 62, 5), "Types");
    EXPECT_EQ(Headless::text(20, 2, 16), "Print types list");
  });
  h.script().key(keys::ENTER);
  clear_name(h.script());
  h.script().text("Seat").key(keys::ENTER);
  // The bar follows the renamed type to its new row.
  h.script().check([] {
    EXPECT_EQ(listed(2), "Seat");
    EXPECT_EQ(Headless::bg(list_screen_row(2), 52), 7);
    EXPECT_EQ(Headless::bg(list_screen_row(1), 52), 1);
  });
  h.script().keys({keys::DEL, keys::ENTER});
  h.script().check([] { EXPECT_NE(Headless::dump().find("Deletion not Allowed - Items Assigned"), std::string::npos); });
  // Enter closes the refusal and Esc leaves the table.
  h.script().keys({keys::ENTER, keys::ESC});
  EXPECT_TRUE(run());
  // There is only one item, so the first record in type order is the one to test.
  data::file::INVEN.set_start(data::InvenRecord::BY_TYPE);
  data::file::INVEN.next();
  EXPECT_EQ(data::INV.TYPE.clip(), "Seat");
  EXPECT_EQ(data::XME.LASTTYPE.clip(), "Seat");
}

}  // namespace
}  // namespace inv::test
