// A record's copy as read: which fields a record changed against it, and
// whether two copies hold the same values, field by field.
#include <gtest/gtest.h>

#include <cstring>

#include "test_layouts.h"

namespace inv::test {
namespace {

Item an_item() {
  Item item;
  item.TYPE = "Furniture";
  item.INVID = 7;
  item.COST = 12.5;
  item.DESCRIP_A = "Chair";
  item.ROOM = "Küche";
  item.QTY = 2;
  return item;
}

int field(const char* name) { return item_def().field_index(name); }

// Fields lie where their struct puts them (a number after a string may
// stand past a gap), not one after another in the order of the layout.
TEST(RecordCopy, ChangedFieldsAreTheOnesChanged) {
  const Item item = an_item();
  const rt::RecordCopy copy(item_def(), &item);
  EXPECT_TRUE(copy.changed_fields(&item).empty());
  struct Case {
    const char* name;
    void (*change)(Item&);
  };
  for (const Case& c : {Case{"INVID", [](Item& i) { i.INVID = 8; }}, Case{"QTY", [](Item& i) { i.QTY = 3; }},
                        Case{"ROOM", [](Item& i) { i.ROOM = "Kuche"; }},
                        Case{"AMOUNT", [](Item& i) { i.AMOUNT = 1.5; }}}) {
    Item changed = item;
    c.change(changed);
    EXPECT_EQ(copy.changed_fields(&changed), std::vector<int>{field(c.name)}) << c.name;
  }
}

// A string is its text: the bytes its storage holds past the text (left by
// a longer text before) are no part of its value.
TEST(RecordCopy, AStringIsTheSameTextWhateverLiesPastIt) {
  Item item = an_item();
  Item other = item;
  other.ROOM = "Wohnzimmer und Küche";
  other.ROOM = "Küche";
  ASSERT_NE(std::memcmp(&item.ROOM, &other.ROOM, sizeof item.ROOM), 0);
  const rt::RecordCopy a(item_def(), &item), b(item_def(), &other);
  EXPECT_TRUE(a.same(b));
  EXPECT_TRUE(a.same(field("ROOM"), b));
  EXPECT_TRUE(a.changed_fields(&other).empty());
  other.ROOM = "Kuche";
  EXPECT_FALSE(a.same(rt::RecordCopy(item_def(), &other)));
}

}  // namespace
}  // namespace inv::test
