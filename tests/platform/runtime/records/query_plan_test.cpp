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

// An index holds its key's compared columns alone (then RP unless the key is
// unique): a walk reads each record from the table by its pointer.
TEST(QueryPlans, AnIndexHoldsItsKeysColumnsAlone) {
  TempDir dir;
  Item buffer;
  rt::RecordFile file(item_def(), &buffer, [] { return std::string("DATA\\INVEN"); });
  file.open_or_create();
  ASSERT_EQ(file.error(), 0);
  auto columns = [&](const char* index) {
    std::vector<std::string> out;
    for (const auto& row : query(file.path(), std::string("SELECT name FROM pragma_index_info('") + index + "')"))
      out.push_back(row[0]);
    return out;
  };
  EXPECT_EQ(columns("INVEN.BY_LOCATION"), (std::vector<std::string>{"K_ROOM", "K_DESCRIP_A", "RP"}));
  EXPECT_EQ(columns("INVEN.KINS_SYSID"), (std::vector<std::string>{"INS_SYSID", "RP"}));
  EXPECT_EQ(columns("INVEN.KINVID"), (std::vector<std::string>{"INVID"}));
  EXPECT_EQ(columns("INVEN.BY_TYPE"), (std::vector<std::string>{"K_TYPE", "K_DESCRIP_A", "RP"}));
}

}  // namespace
}  // namespace inv::test
