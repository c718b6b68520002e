// A pass over a whole file in record-pointer order, the database checking
// number fields a block at a time.
#include <gtest/gtest.h>

#include <vector>

#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

TEST(FileOrderPass, VisitsTheMatchingRecordsInPointerOrderAcrossBlocksAndMayRewriteThem) {
  TempDir dir;
  Item item;
  rt::RecordFile file(item_def(), &item, [] { return std::string("DATA\\INV00001"); });
  file.open_or_create();
  const int insurer = item_def().field_index("INS_SYSID"), id = item_def().field_index("INVID");
  {
    rt::Transaction t;
    for (int i = 1; i <= 5000; ++i) {
      file.clear();
      item.INVID = i;
      item.INS_SYSID = i % 1000 == 0 ? 7 : 1;
      file.add();
    }
    t.commit();
  }
  // A deleted record leaves a gap in the pointers.
  file.get(2000);
  file.del();
  std::vector<int32_t> seen;
  std::vector<std::pair<int64_t, int64_t>> progress;
  file.visit_in_file_order(
      {{insurer, 7}, {id, 4321}},
      [&](int32_t p) {
        seen.push_back(p);
        file.get(p);
        item.INS_SYSID = 8;
        file.put();
        return file.error() == 0;
      },
      [&](int64_t n, int64_t m) { progress.emplace_back(n, m); });
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(seen, (std::vector<int32_t>{1000, 3000, 4000, 4321, 5000}));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), (std::pair<int64_t, int64_t>{0, 4999}));
  EXPECT_EQ(progress.back(), (std::pair<int64_t, int64_t>{4999, 4999}));
  EXPECT_EQ(query(file.path(), "SELECT count(*) FROM INVEN WHERE INS_SYSID = 8")[0][0], "5");
  // false from the visit ends the pass.
  int visits = 0;
  file.visit_in_file_order({{insurer, 8}}, [&visits](int32_t) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

}  // namespace
}  // namespace inv::test
