/*
 * Checks a list whose entries are counted from 1, with 0 as the answer when a search finds
 * nothing. Entries pair a number with a text, so that a test can follow one entry through adding,
 * sorting, rewriting and deleting even where numbers are equal. A call on a position that does not
 * exist returns false, and error() then gives the reason.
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

bool by_key(const Entry& a, const Entry& b) { return a.key < b.key; }

TEST(OrderedList, AddAtAPositionInKeyOrderAndAtTheEnd) {
  OrderedList<Entry> q;
  q.add({5, "end"});
  q.add_at(1, {9, "first"});
  // A position beyond the end appends instead of failing or leaving a gap.
  q.add_at(99, {7, "appended"});
  ASSERT_EQ(q.count(), 3);
  EXPECT_EQ(q.at(1)->name, "first");
  EXPECT_EQ(q.at(3)->name, "appended");

  OrderedList<Entry> sorted;
  // The text notes how many entries were there on arrival: 4/0, 1/1, 3/2, 1/3. The two 1s can thus
  // be told apart after sorting.
  for (int k : {4, 1, 3, 1}) sorted.add_sorted({k, std::to_string(k) + "/" + std::to_string(sorted.count())}, by_key);
  ASSERT_EQ(sorted.count(), 4);
  EXPECT_EQ(sorted.at(1)->name, "1/1");
  EXPECT_EQ(sorted.at(2)->name, "1/3") << "equal keys keep their order of arrival";
  EXPECT_EQ(sorted.at(4)->key, 4);
}

TEST(OrderedList, GetRewriteAndDeleteReportMissingEntriesWith30) {
  OrderedList<Entry> q;
  q.add({1, "a"});
  Entry e;
  EXPECT_TRUE(q.get(1, e));
  EXPECT_EQ(q.error(), 0);
  EXPECT_FALSE(q.get(2, e));
  EXPECT_EQ(q.error(), ENTRY_NOT_FOUND);
  EXPECT_FALSE(q.get(0, e));
  EXPECT_EQ(q.error(), 30);
  EXPECT_TRUE(q.put(1, {1, "b"}));
  EXPECT_EQ(q.at(1)->name, "b");
  EXPECT_FALSE(q.put(3, {3, "c"}));
  EXPECT_EQ(q.error(), 30);
  EXPECT_FALSE(q.del(2));
  EXPECT_EQ(q.error(), 30);
  EXPECT_TRUE(q.del(1));
  EXPECT_EQ(q.count(), 0);
}

TEST(OrderedList, SortOnAFieldFindAndFree) {
  OrderedList<Entry> q;
  for (int k : {3, 1, 2}) q.add({k, "n" + std::to_string(k)});
  q.sort([](const Entry& a, const Entry& b) { return a.name > b.name; });
  EXPECT_EQ(q.at(1)->key, 3);
  q.sort(by_key);
  EXPECT_EQ(q.at(1)->key, 1);
  EXPECT_EQ(q.find([](const Entry& e) { return e.key == 2; }), 2);
  EXPECT_EQ(q.find([](const Entry& e) { return e.key == 9; }), 0);
  q.free();
  EXPECT_EQ(q.count(), 0);
}

}  // namespace
}  // namespace inv::rt
