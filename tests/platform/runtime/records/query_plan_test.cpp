// Every positioning statement walks its key's index: SQLite reports SEARCH,
// never SCAN (a scan would read the whole file for every browse step).
#include <gtest/gtest.h>

#include "platform/runtime/records/sqlite/schema.h"
#include "support/harness.h"
#include "test_layouts.h"

namespace inv::test {
namespace {

std::vector<std::string> plan(const std::string& path, const std::string& sql) {
  std::vector<std::string> details;
  for (auto& row : query(path, "EXPLAIN QUERY PLAN " + sql)) details.push_back(row.back());
  return details;
}

TEST(QueryPlans, EveryPositioningStatementSeeksItsKeyIndex) {
  TempDir dir;
  for (const rt::FileDef* def : {&item_def(), &room_def(), &fil_def(), &note_def()}) {
    Item buffer;  // large enough for each layout's fields
    Note note;
    void* b = def == &note_def() ? static_cast<void*>(&note) : static_cast<void*>(&buffer);
    rt::RecordFile file(*def, b, [def] { return "DATA\\" + def->label; });
    file.open_or_create();
    ASSERT_EQ(file.error(), 0);
    rt::Schema schema(*def);
    for (int k = 0; k < static_cast<int>(def->keys.size()); ++k) {
      std::vector<std::string> statements{schema.get_sql(k), schema.duplicate_sql(k)};
      for (int s = 0; s < rt::SEEK_KINDS; ++s) {
        statements.push_back(schema.seek_sql(k, static_cast<rt::Seek>(s)));
        // A walk that reads the key's parts alone (tagging a range).
        statements.push_back(schema.seek_sql(k, static_cast<rt::Seek>(s), def->keys[static_cast<std::size_t>(k)].parts));
      }
      for (const std::string& sql : statements) {
        auto details = plan(file.path(), sql);
        ASSERT_FALSE(details.empty()) << sql;
        for (const std::string& d : details) {
          EXPECT_EQ(d.find("SCAN"), std::string::npos) << sql << "\n" << d;
          EXPECT_EQ(d.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << d;
          EXPECT_NE(d.find("SEARCH"), std::string::npos) << sql << "\n" << d;
          EXPECT_NE(d.find("INDEX " + schema.index_name(k) + " "), std::string::npos)
              << sql << "\n" << d;
        }
      }
    }
  }
}

// A walk in the order of a key that allows duplicates reads that key's index
// alone: every column is in it, so no table page is read per record.
TEST(QueryPlans, WalksOfAKeyWithDuplicatesReadItsIndexAlone) {
  TempDir dir;
  int walked = 0;
  for (const rt::FileDef* def : {&item_def(), &fil_def()}) {
    Item buffer;
    rt::RecordFile file(*def, &buffer, [def] { return "DATA\\" + def->label; });
    file.open_or_create();
    ASSERT_EQ(file.error(), 0);
    rt::Schema schema(*def);
    for (int k = 0; k < static_cast<int>(def->keys.size()); ++k) {
      if (def->keys[static_cast<std::size_t>(k)].unique) continue;
      for (int s = 0; s < rt::SEEK_KINDS; ++s, ++walked) {
        std::string sql = schema.seek_sql(k, static_cast<rt::Seek>(s));
        for (const std::string& d : plan(file.path(), sql))
          EXPECT_NE(d.find("COVERING INDEX " + schema.index_name(k) + " "), std::string::npos)
              << sql << "\n" << d;
      }
    }
  }
  EXPECT_EQ(walked, 4 * rt::SEEK_KINDS);  // BY_LOCATION, KINS_SYSID, BY_TYPE, KNAME
}

}  // namespace
}  // namespace inv::test
