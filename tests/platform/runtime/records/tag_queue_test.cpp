/*
 * Checks a queue that keeps, for each file name, a set of tagged record pointers. Tags are set,
 * removed and flipped, singly or by whole lists, then read back through pointers(), contains() and
 * count(). A read has to reflect the edits made before it, and pointers() gives each tag once, in
 * ascending order.
 */
#include "platform/runtime/records/tag_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // flip() returns the state it leaves: 20 was tagged and is now off, 25 was not and is now on, so
  // 10, 25 and 30 remain.
  EXPECT_FALSE(q.flip(items, 20));
  EXPECT_TRUE(q.flip(items, 25));
  EXPECT_EQ(q.count(items), 3);
  EXPECT_EQ(q.count(firms), 0);
  EXPECT_TRUE(q.pointers(firms).empty());
}

TEST(TagQueue, RecordsUntaggedOneAfterAnotherAreGoneWhateverFollows) {
  rt::TagQueue q;
  const std::string f = "F:X";
  q.tag_all(f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // The second 3 and the never tagged 42 change nothing, so only 3, 7 and 10 go and 7 of the 10
  // tags remain.
  for (int32_t rp : {3, 3, 7, 42, 10}) q.untag(f, rp);
  EXPECT_EQ(q.count(f), 7);
  EXPECT_FALSE(q.contains(f, 7));
  q.untag(f, 5);
  q.tag(f, 5);  // untagged, then tagged again before the list was read
  q.untag(f, 1);
  q.tag_all(f, {3});
  EXPECT_EQ(q.pointers(f), (std::vector<int32_t>{2, 3, 4, 5, 6, 8, 9}));
  q.untag(f, 2);
  // 2 was untagged just before, so the flip brings it back, while 4 goes.
  q.flip_all(f, {2, 4});
  EXPECT_EQ(q.pointers(f), (std::vector<int32_t>{2, 3, 5, 6, 8, 9}));
  q.untag(f, 9);
  EXPECT_FALSE(q.flip(f, 8));
  EXPECT_EQ(q.pointers(f), (std::vector<int32_t>{2, 3, 5, 6}));
}

// Long lists out of order, some pointers given twice: close together (as a
// file's records are) and spread far apart.
TEST(TagQueue, ALongListComesOutSortedOnceEach) {
  for (int64_t spread : {1, 20000}) {
    rt::TagQueue q;
    std::vector<int32_t> given, expected;
    // With spread 20000 the product can reach 40 billion, hence int64_t; the last modulo keeps
    // pointers within 1 to 2000000000, which fits int32_t.
    for (int64_t i = 1; i <= 100000; ++i)
      expected.push_back(static_cast<int32_t>((i * 37 % 2000003) * spread % 2000000000 + 1));
    given = expected;
    for (std::size_t i = 0; i < given.size(); ++i) std::swap(given[i], given[(i * 7919) % given.size()]);
    given.push_back(expected[5]);
    given.push_back(expected[99]);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    q.tag_all("F", given);
    EXPECT_EQ(q.pointers("F"), expected);
    // Two pointers stand in the list twice; flipping them twice would leave them tagged, so a
    // count of 0 shows that repeats count once.
    q.flip_all("F", given);
    EXPECT_EQ(q.count("F"), 0);
  }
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
