#include "platform/runtime/records/tag_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace inv::test {
namespace {

TEST(TagQueue, TagsBelongToTheirFileAndAreFoundByRecordPointer) {
  rt::TagQueue q;
  const std::string items = "DATA\\SET00001:INVEN", firms = "DATA\\SET00001:COMPANY";
  q.tag(items, 30);
  q.tag(items, 10);
  q.tag(items, 20);
  q.tag(items, 10);  // tagged again: still one tag
  q.tag(firms, 20);
  EXPECT_EQ(q.pointers(items), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_TRUE(q.contains(items, 20));
  EXPECT_FALSE(q.contains(items, 25));
  // The business with record pointer 20 is not the item 20.
  q.untag(firms, 20);
  EXPECT_TRUE(q.contains(items, 20));
  EXPECT_FALSE(q.contains(firms, 20));
  EXPECT_FALSE(q.flip(items, 20));
  EXPECT_TRUE(q.flip(items, 25));
  EXPECT_EQ(q.count(items), 3);
  EXPECT_EQ(q.count(firms), 0);
  EXPECT_TRUE(q.pointers(firms).empty());
}

TEST(TagQueue, TagAllAndFlipAllWorkOnTheWholeListAtOnce) {
  rt::TagQueue q;
  const std::string f = "F:X";
  q.tag(f, 5);
  q.tag_all(f, {9, 1, 5, 3});
  EXPECT_EQ(q.pointers(f), (std::vector<int32_t>{1, 3, 5, 9}));
  q.flip_all(f, {3, 4, 9, 4});
  EXPECT_EQ(q.pointers(f), (std::vector<int32_t>{1, 4, 5}));
  q.tag("G:Y", 1);
  q.clear(f);
  EXPECT_EQ(q.count(f), 0);
  EXPECT_EQ(q.count("G:Y"), 1);
  q.clear();
  EXPECT_EQ(q.count("G:Y"), 0);
  EXPECT_EQ(&rt::tag_queue(), &rt::tag_queue());
}

}  // namespace
}  // namespace inv::test
