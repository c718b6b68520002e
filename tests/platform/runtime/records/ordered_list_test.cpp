/*
 * Drives a list through adds, reads, deletes and searches by position, where positions count from
 * 1 and 0 is no entry's.
 */
#include "platform/runtime/records/ordered_list.h"

#include <gtest/gtest.h>

#include <string>

namespace inv::rt {
namespace {

struct Entry {
  int key;
  std::string name;
};

TEST(OrderedList, AddAtAPositionInKeyOrderAndAtTheEnd) {
  OrderedList<Entry> q;
  q.add({5, "end"});
  q.add_at(1, {9, "first"});
  // A position past the end appends: the keys now run 9, 5, 7, so placement follows the position
  // given, not the key.
  q.add_at(99, {7, "appended"});
  ASSERT_EQ(q.count(), 3);
  EXPECT_EQ(q.at(1)->name, "first");
  EXPECT_EQ(q.at(3)->name, "appended");
}

TEST(OrderedList, EntriesAreReadAndDeletedByPositionAndAMissingOneIs30) {
  OrderedList<Entry> q;
  q.add({1, "a"});
  EXPECT_EQ(q.at(1)->name, "a");
  EXPECT_EQ(q.at(0), nullptr);
  EXPECT_EQ(q.at(2), nullptr);
  EXPECT_FALSE(q.del(2));
  EXPECT_EQ(q.error(), ENTRY_NOT_FOUND);
  EXPECT_FALSE(q.del(0));
  // The bare number pins the value of ENTRY_NOT_FOUND.
  EXPECT_EQ(q.error(), 30);
  EXPECT_TRUE(q.del(1));
  EXPECT_EQ(q.count(), 0);
}

TEST(OrderedList, FindAndFree) {
  OrderedList<Entry> q;
  for (int k : {1, 2, 3}) q.add({k, "n" + std::to_string(k)});
  EXPECT_EQ(q.find([](const Entry& e) { return e.key == 2; }), 2);
  // No match gives 0, which cannot be mistaken for a position.
  EXPECT_EQ(q.find([](const Entry& e) { return e.key == 9; }), 0);
  q.free();
  EXPECT_EQ(q.count(), 0);
}

}  // namespace
}  // namespace inv::rt
