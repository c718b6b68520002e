// Renaming a location in its items and the in-use test, without screens.
#include <gtest/gtest.h>

#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/working_storage.h"
#include "inventory/name_list.h"
#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {
namespace {

class NameListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::XME.NAME_INV = "DATA\\INV00001";
    data::file::INVEN.open_or_create();
    list.item_key = data::InvenRecord::BY_LOCATION;
    // Points into the global record buffer, so the list sees the location of whichever item is
    // loaded there.
    list.item_name = &data::INV.ROOM;
  }
  void TearDown() override { data::file::INVEN.close(); }
  void add(const std::string& description, const std::string& room) {
    data::file::INVEN.clear();
    data::INV.set_DESCRIP(description);
    data::INV.ROOM = room;
    data::INV.INVID = ++id;
    data::file::INVEN.add();
  }
  // Walks the location key, so the result shows the order in the key and not the order of adding.
  // It loads each item into the buffer and leaves the caller's values overwritten.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    data::file::INVEN.set_start(data::InvenRecord::BY_LOCATION);
    for (data::file::INVEN.next(); !data::file::INVEN.error(); data::file::INVEN.next())
      out.push_back(data::INV.ROOM.clip() + "/" + rt::clip(data::INV.DESCRIP()));
    return out;
  }

  TempDir dir;
  inventory::NameList list;
  int id = 0;
};

// The items are added as Toaster, Kettle, Mixer but come back by description within the room.
// Kitchenette must stay, since a name matches whole and not by its beginning.
TEST_F(NameListTest, ARenameMovesEveryItemWhateverItsCaseAndKeepsTheirOrder) {
  add("Toaster", "Kitchen");
  add("Kettle", "KITCHEN");
  add("Mixer", "kitchen");
  add("Sofa", "Kitchenette");
  EXPECT_EQ(inventory::rename_items(list, "Kitchen", "Galley"), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"Galley/Kettle", "Galley/Mixer", "Galley/Toaster", "Kitchenette/Sofa"}));
}

TEST_F(NameListTest, ARenameOfManyItemsMovesThemAllAndNoOther) {
  // More items than are rewritten at a time, in every letter case, with a
  // neighbour before and after the old name.
  add("Armchair", "Hall");
  // Every third item, from the first, is in lower case: 234 of them against 466. Numbering from
  // 1000 keeps all the numbers four digits long, so text order is number order.
  for (int i = 0; i < 700; ++i) add("Item " + std::to_string(1000 + i), i % 3 ? "Kitchen" : "kitchen");
  add("Sofa", "Kitchenette");
  auto named = [this](const std::string& room) {
    int n = 0;
    // The slash keeps Kitchenette from counting as Kitchen, and the comparison minds the case, so
    // a count of 700 also proves the new spelling.
    for (const std::string& i : items()) n += i.starts_with(room + "/");
    return n;
  };
  // Only the letter case changes: the items keep their places in the key.
  EXPECT_EQ(inventory::rename_items(list, "Kitchen", "KITCHEN"), 0);
  EXPECT_EQ(named("KITCHEN"), 700);
  EXPECT_EQ(items().front(), "Hall/Armchair");
  EXPECT_EQ(inventory::rename_items(list, "KITCHEN", "Galley"), 0);
  EXPECT_EQ(named("Galley"), 700);
  EXPECT_EQ(items().size(), 702u);
  // Galley sorts before Hall, so the renamed items now come ahead of the armchair that was first.
  EXPECT_EQ(items().front(), "Galley/Item 1000");
  EXPECT_EQ(items().back(), "Kitchenette/Sofa");
}

TEST_F(NameListTest, ARenameKeepsTheItemBufferOfTheCaller) {
  add("Toaster", "Kitchen");
  // Changes the buffer without writing it, so the file still says Toaster. A rename that left an
  // item it had read in the buffer would lose this text.
  data::INV.set_DESCRIP("Being edited");
  inventory::rename_items(list, "Kitchen", "Galley");
  EXPECT_EQ(rt::clip(data::INV.DESCRIP()), "Being edited");
}

TEST_F(NameListTest, ANameIsInUseWhileAnItemHoldsItInAnyCase) {
  add("Kettle", "kitchen");
  add("Sofa", "Kitchenette");
  EXPECT_TRUE(inventory::name_in_use(list, "Kitchen"));
  EXPECT_FALSE(inventory::name_in_use(list, "Den"));
  // A mere beginning of both stored names is not a use of either.
  EXPECT_FALSE(inventory::name_in_use(list, "Kitch"));
}

}  // namespace
}  // namespace inv::test
