// File contents beside the records of a database: parts stored and read
// back, their sizes, the pass over every content, and the write rules they
// share with the records (one Transaction, nothing kept when it is left).
#include "platform/runtime/records/contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

using rt::Contents;
using rt::RecordFile;
namespace ec = rt::error_code;

const std::string A(64, 'a'), B(64, 'b'), C(64, 'c');

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

class ContentsTest : public ::testing::Test {
 protected:
  TempDir dir;
  Room room;
  RecordFile rooms{room_def(), &room, [] { return std::string("DATA\\LOC00001"); },
                   [](const std::string&) { return std::string("DATA\\SET00001"); }};

  void SetUp() override {
    rooms.open_or_create();
    ASSERT_EQ(rooms.error(), 0) << rooms.error_text();
  }
};

TEST_F(ContentsTest, PartsComeBackAsStoredWithTheirSizes) {
  Contents c(rooms);
  EXPECT_EQ(c.size(A).parts, 0);  // no content kept yet: none at all
  EXPECT_EQ(c.error(), 0) << c.error_text();
  std::vector<uint8_t> got;
  EXPECT_FALSE(c.get(A, 0, got));
  EXPECT_EQ(c.error(), ec::NOT_FOUND);

  std::string big(300'000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  c.put(A, 0, bytes_of(big));
  ASSERT_EQ(c.error(), 0) << c.error_text();
  c.put(A, 1, bytes_of("tail"));
  c.put(B, 0, bytes_of(""));  // an empty file is one empty part
  ASSERT_EQ(c.error(), 0) << c.error_text();

  ASSERT_TRUE(c.get(A, 0, got));
  EXPECT_EQ(got, bytes_of(big));
  ASSERT_TRUE(c.get(A, 1, got));
  EXPECT_EQ(got, bytes_of("tail"));
  EXPECT_FALSE(c.get(A, 2, got));
  EXPECT_EQ(c.error(), ec::NOT_FOUND);
  EXPECT_EQ(c.size(A).parts, 2);
  EXPECT_EQ(c.size(A).bytes, 300'004);
  EXPECT_EQ(c.size(B).parts, 1);
  EXPECT_EQ(c.size(B).bytes, 0);

  // Another handle on the same database sees them.
  Contents other("DATA/SET00001.db");
  EXPECT_EQ(other.size(A).parts, 2);

  c.erase(A);
  EXPECT_EQ(c.error(), 0);
  EXPECT_EQ(c.size(A).parts, 0);
  EXPECT_EQ(c.size(B).parts, 1);
}

TEST_F(ContentsTest, ThePassVisitsEveryContentOnceInDigestOrderAndStopsWhenAsked) {
  Contents c(rooms);
  for (const std::string& d : {C, A, B}) {
    c.put(d, 0, bytes_of("12"));
    c.put(d, 1, bytes_of("345"));
  }
  std::vector<std::string> seen;
  c.each([&](const std::string& d, const rt::ContentSize& s) {
    EXPECT_EQ(s.parts, 2);
    EXPECT_EQ(s.bytes, 5);
    seen.push_back(d);
    return true;
  });
  EXPECT_EQ(c.error(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{A, B, C}));
  seen.clear();
  c.each([&](const std::string& d, const rt::ContentSize&) {
    seen.push_back(d);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{A}));
}

TEST_F(ContentsTest, ContentAndRecordsCommitTogetherOrNotAtAll) {
  Contents c(rooms);
  {
    rt::Transaction t;
    room.ROOM = "Attic";
    rooms.add();
    c.put(A, 0, bytes_of("photo"));
    // Left without commit: neither stays.
  }
  EXPECT_EQ(c.size(A).parts, 0);
  EXPECT_EQ(rooms.records(), 0);
  // The table the first put made went with the rollback; the next makes it again.
  {
    rt::Transaction t;
    room.ROOM = "Attic";
    rooms.add();
    c.put(A, 0, bytes_of("photo"));
    t.commit();
    EXPECT_TRUE(t.committed());
  }
  EXPECT_EQ(c.size(A).parts, 1);
  EXPECT_EQ(rooms.records(), 1);
}

TEST_F(ContentsTest, TheLastFileRemovedTakesTheContentsAndTheDatabase) {
  Contents(rooms).put(A, 0, bytes_of("photo"));
  rooms.remove();
  EXPECT_EQ(rooms.error(), 0) << rooms.error_text();
  EXPECT_FALSE(std::filesystem::exists("DATA/SET00001.db"));
}

TEST_F(ContentsTest, AMissingDatabaseIsSaidSo) {
  Contents c("DATA/SET00009.db");
  EXPECT_EQ(c.size(A).parts, 0);
  EXPECT_EQ(c.error(), ec::FILE_NOT_FOUND);
  c.put(A, 0, bytes_of("x"));
  EXPECT_EQ(c.error(), ec::FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists("DATA/SET00009.db"));
}

}  // namespace
}  // namespace inv::test
