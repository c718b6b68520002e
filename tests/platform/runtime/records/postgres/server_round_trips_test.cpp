// The server's fewer round trips keep the record service's answers: walks
// answered from the blocks read before give what the index holds from
// every place either way, and show at once what this program or another
// wrote since; rewrites sent without waiting still fail their rule when
// the server refuses one, and nothing refused is stored.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/test_layouts.h"
#include "platform/runtime/records/transaction_scope.h"
#include "support/harness.h"
#include "support/plain_sql.h"

namespace inv::test {
namespace {

using rt::RecordFile;

#define NEEDS_SERVER() \
  if (!on_test_server()) GTEST_SKIP() << "runs against the test run's server (OnServer.test_records)"

class RoundTrips : public ::testing::Test {
 protected:
  TempDir dir;
  Item item;
  RecordFile file{item_def(), &item, [] { return std::string("DATA\\SET00001"); }};
  rt::Key by_location = key(item_def(), "BY_LOCATION");

  void SetUp() override {
    if (!on_test_server()) return;
    file.open_or_create();
    ASSERT_EQ(file.error(), 0) << file.error_text();
  }
  void add_items(int n) {
    rt::Transaction t;
    for (int i = 1; i <= n; ++i) {
      file.clear();
      item.INVID = i;
      // Few locations and descriptions: many entries of one key value.
      item.ROOM = "Room " + std::to_string(i % 9);
      item.DESCRIP_A = "T" + std::to_string(i % 4);
      item.QTY = 1;
      file.add();
      ASSERT_EQ(file.error(), 0) << file.error_text();
    }
    t.commit();
  }
  // The first record by location, read afresh after a wait for a key.
  int32_t first_by_location() {
    RecordFile::release_all_reads();
    file.set_start(by_location);
    file.next();
    EXPECT_EQ(file.error(), 0) << file.error_text();
    return file.pointer();
  }
  std::string sql(const std::string& statement) { return plain_sql(file.path(), statement); }
};

TEST_F(RoundTrips, StepsFromEveryPlaceEitherWayGiveTheIndexInOrder) {
  NEEDS_SERVER();
  add_items(700);
  // The index in order, read in one walk.
  struct Entry {
    rt::KeyValue key;
    int32_t pointer;
  };
  std::vector<Entry> index;
  file.set_start(by_location);
  for (file.next(); file.error() == 0; file.next()) index.push_back({file.walked_key(), file.pointer()});
  ASSERT_EQ(index.size(), 700u);
  // Steps one way and the other, runs of them, probes of either end and
  // waits for a key between them, against a position between two entries.
  std::mt19937 random(7);
  const auto n = static_cast<int>(index.size());
  for (int trial = 0; trial < 40; ++trial) {
    int at = static_cast<int>(random() % static_cast<unsigned>(n));
    RecordFile::release_all_reads();
    file.reset(by_location, index[static_cast<std::size_t>(at)].key, index[static_cast<std::size_t>(at)].pointer);
    for (int move = 0; move < 30; ++move) {
      const bool forward = random() % 2 == 0;
      const int run = random() % 4 == 0 ? static_cast<int>(random() % 80) : 1;
      for (int s = 0; s < run; ++s) {
        if (forward) {
          file.next();
          if (at == n) {
            EXPECT_NE(file.error(), 0) << "past the end, trial " << trial;
            break;
          }
          ASSERT_EQ(file.error(), 0) << file.error_text();
          EXPECT_EQ(file.pointer(), index[static_cast<std::size_t>(at)].pointer) << "trial " << trial << " at " << at;
          ++at;
        } else {
          file.previous();
          if (at == 0) {
            EXPECT_NE(file.error(), 0) << "before the start, trial " << trial;
            break;
          }
          ASSERT_EQ(file.error(), 0) << file.error_text();
          --at;
          EXPECT_EQ(file.pointer(), index[static_cast<std::size_t>(at)].pointer) << "trial " << trial << " at " << at;
        }
      }
      if (random() % 3 == 0) RecordFile::release_all_reads();
      if (random() % 5 == 0) {
        EXPECT_EQ(file.at_end(), at == n) << "trial " << trial << " at " << at;
        EXPECT_EQ(file.at_start(), at == 0) << "trial " << trial << " at " << at;
      }
    }
  }
}

TEST_F(RoundTrips, AWalkShowsWhatThisProgramAndAnotherWroteSinceTheLastOne) {
  NEEDS_SERVER();
  add_items(60);
  const int32_t first = first_by_location();
  // This program's own rewrite, and its add of a record that sorts first.
  file.change(first, [&] { item.QTY = 7; });
  ASSERT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(first_by_location(), first);
  EXPECT_EQ(item.QTY, 7);
  file.clear();
  item.INVID = 1000;
  item.ROOM = "Attic";
  item.DESCRIP_A = "Box";
  file.add();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  const int32_t attic = file.pointer();
  EXPECT_EQ(first_by_location(), attic);
  // Another program's commit, once its notice came in.
  const int64_t before = file.changes_elsewhere();
  ASSERT_EQ(sql("UPDATE \"INVEN\" SET \"QTY\" = 9 WHERE \"RECNO\" = " + std::to_string(attic)), "");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (file.changes_elsewhere() == before && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_NE(file.changes_elsewhere(), before);
  EXPECT_EQ(first_by_location(), attic);
  EXPECT_EQ(item.QTY, 9);
}

TEST_F(RoundTrips, ARewriteTheServerRefusesFailsItsRuleAndNothingOfItIsStored) {
  NEEDS_SERVER();
  add_items(40);
  // The server refuses one location, as a rule of its own would.
  ASSERT_EQ(sql("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                "IF NEW.\"ROOM\" = 'Refused' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END$$; "
                "CREATE TRIGGER refuse BEFORE UPDATE ON \"INVEN\" FOR EACH ROW EXECUTE FUNCTION refuse()"),
            "");
  std::vector<int32_t> pointers;
  file.set_start(by_location);
  for (file.next(); file.error() == 0; file.next()) pointers.push_back(file.pointer());
  ASSERT_EQ(pointers.size(), 40u);
  // Inside a Transaction: the refusal comes back by the rewrites after it
  // or by the commit, and the whole rule rolls back.
  bool failed = false;
  {
    rt::Transaction t;
    for (std::size_t i = 0; i < pointers.size() && !failed; ++i) {
      file.change(pointers[i], [&] { item.ROOM = i == 10 ? "Refused" : "Moved"; });
      failed = file.error() != 0;
    }
    if (!failed) {
      t.commit();
      failed = !t.committed();
    }
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(plain_rows(file.path(), "SELECT count(*) FROM \"INVEN\" WHERE \"ROOM\" IN ('Moved', 'Refused')"),
            (std::vector<std::vector<std::string>>{{"0"}}));
  // A rewrite of its own: refused, and the next one goes on.
  file.get(pointers[0]);
  item.ROOM = "Refused";
  file.put();
  EXPECT_NE(file.error(), 0);
  file.get(pointers[1]);
  item.ROOM = "Moved";
  file.put();
  EXPECT_EQ(file.error(), 0) << file.error_text();
  EXPECT_EQ(plain_rows(file.path(), "SELECT \"RECNO\" FROM \"INVEN\" WHERE \"ROOM\" IN ('Moved', 'Refused')"),
            (std::vector<std::vector<std::string>>{{std::to_string(pointers[1])}}));
}

}  // namespace
}  // namespace inv::test
