// The find index of a set: the files the data model indexes, and an index
// made when the set opens for a database that lacks it.
#include "data/find_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/fil_stp.h"
#include "data/records/records.h"
#include "platform/runtime/records/find_text.h"
#include "support/harness.h"

namespace inv::data {
namespace {

TEST(FindIndexOfASet, ItemsNotesTasksBusinessesAndPoliciesAreIndexed) {
  std::vector<std::string> labels;
  for (const CatalogFile* f : indexed_files()) labels.push_back(f->label());
  EXPECT_EQ(labels, (std::vector<std::string>{"INVEN", "INS", "DATES", "NOTES", "COMPANY"}));
  EXPECT_EQ(rt::find_parts_signature(InvenRecord::layout), "DESCRIP,MAKER,SERIAL,MODEL,SELLOR,BANK,INVOICE,ROOM,TYPE,INSUR");
  // The numbers are the index's: one each, never two files on one.
  std::set<int> numbers;
  for (const CatalogFile* f : indexed_files()) numbers.insert(f->layout->find.number);
  EXPECT_EQ(numbers.size(), labels.size());
}

TEST(FindIndexOfASet, ADatabaseWithoutTheIndexGetsItWhenTheSetOpens) {
  test::TempDir dir;
  test::Headless headless;
  INC = InvcfgRecord{};
  INC.FILID = 1;
  FIL_STP();
  EXPECT_TRUE(keep_find_index()) << "no database yet: nothing to make";
  file::INVEN.open_or_create();
  for (int id = 1; id <= 3; ++id) {
    file::INVEN.clear();
    INV.INVID = id;
    INV.set_DESCRIP("Teapot " + std::to_string(id));
    INV.SERIAL = "TP-" + std::to_string(id);
    file::INVEN.add();
  }
  file::INVEN.close();
  // As a program before the index left it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("DATA/SET00001.db", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE FIND; DROP TABLE FIND_DOCS; DROP TABLE FIND_FILES", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::vector<std::string> problems;
  auto report = [&](const std::string& p) { problems.push_back(p); };
  ASSERT_EQ(find_index_problems("DATA/SET00001.db", report).code, 0);
  EXPECT_EQ(problems.size(), 1u);

  EXPECT_TRUE(keep_find_index());
  problems.clear();
  ASSERT_EQ(find_index_problems("DATA/SET00001.db", report).code, 0);
  EXPECT_TRUE(problems.empty()) << problems[0];
  rt::Failure f;
  auto index = rt::open_find_index("DATA/SET00001.db", f);
  ASSERT_TRUE(index) << f.detail;
  std::vector<rt::FindCandidate> found;
  ASSERT_EQ(index->candidates({"tp-2"}, 0, true, 10, found).code, 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(rt::find_number(found[0].order), InvenRecord::layout.find.number);
}

}  // namespace
}  // namespace inv::data
