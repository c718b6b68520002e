#include "platform/runtime/records/tag_queue.h"

#include <gtest/gtest.h>

namespace inv::test {
namespace {

std::vector<int32_t> record_pointers(const rt::TagQueue& q) {
  std::vector<int32_t> out;
  for (const auto& e : q.list().items()) out.push_back(e.record_pointer);
  return out;
}

TEST(TagQueue, TagsAreFoundByRecordPointerAndPrintInKeyOrder) {
  rt::TagQueue q;
  q.tag(30, 1);
  q.tag(10, 3);
  q.tag(20, 2);
  q.tag(10, 4);  // tagged again: its key pointer moves, no second entry
  EXPECT_EQ(record_pointers(q), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_TRUE(q.contains(20));
  EXPECT_FALSE(q.contains(25));
  EXPECT_FALSE(q.flip(20));
  EXPECT_TRUE(q.flip(25, 0));
  EXPECT_EQ(q.count(), 3);

  q.sort_by_key_pointer();
  EXPECT_EQ(record_pointers(q), (std::vector<int32_t>{25, 30, 10}));
  EXPECT_TRUE(q.contains(10));
  q.untag(30);
  q.tag(40, 2);
  EXPECT_EQ(record_pointers(q), (std::vector<int32_t>{25, 40, 10}));
  q.sort_by_record_pointer();
  EXPECT_EQ(record_pointers(q), (std::vector<int32_t>{10, 25, 40}));

  rt::TagEntry e;
  EXPECT_FALSE(q.list().get(4, e));
  EXPECT_EQ(q.list().error(), rt::ENTRY_NOT_FOUND);
  q.clear();
  EXPECT_EQ(q.count(), 0);
  EXPECT_EQ(&rt::tag_queue(), &rt::tag_queue());
}

}  // namespace
}  // namespace inv::test
