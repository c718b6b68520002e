// The file table and C_FILMGR.
#include "data/file_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/current_set.h"
#include "data/records/records.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::data {
namespace {

// Checks the order of the file table and what C_FILMGR does with it. As the calls here show, its
// first argument picks the action: 0 registers the files, 2 saves which are open, 3 closes them
// and 1 opens them again. The second is a file's number, or 0 for all of them. The files, the help
// context and XME are shared state, so the tests set up what they compare.
TEST(FileTable, FourteenFilesInNumberOrder) {
  const std::vector<std::pair<std::string, const rt::RecordFile*>> expected = {
      {"INVEN", &file::INVEN},   {"ROOM", &file::ROOM},
      {"TYPES", &file::TYPES},   {"INS", &file::INS},
      {"invcfg", &file::invcfg}, {"XMEM", &file::XMEM},
      {"PRNCFG", &file::PRNCFG}, {"DATES", &file::DATES},
      {"NOTES", &file::NOTES},   {"COMPANY", &file::COMPANY},
      {"CLAIMS", &file::CLAIMS}, {"ITEMLIST", &file::ITEMLIST},
      {"FIL", &file::FIL},       {"DAD_Help", &kit::help_pages_file()}};
  const auto& table = file_table();
  // Stops here on a different size, as the loop indexes both lists by the same position.
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Numbers start at 1, so the file numbered n stands at position n - 1.
    EXPECT_EQ(table[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(table[i].label, expected[i].first);
    EXPECT_EQ(table[i].file, expected[i].second);
    // The label handed over is the file's own label.
    EXPECT_EQ(table[i].file->label(), expected[i].first);
  }
}

TEST(FileTable, MakingAllKnownRegistersEveryFileByNumber) {
  C_FILMGR(0, 0);
  const auto& known = kit::known_files();
  ASSERT_EQ(known.size(), 14u);
  for (std::size_t i = 0; i < known.size(); ++i) {
    EXPECT_EQ(known[i].number, file_table()[i].number);
    EXPECT_EQ(known[i].label, file_table()[i].label);
    EXPECT_EQ(known[i].file, file_table()[i].file);
  }
}

TEST(FileTable, HelpContextIsTheCallersAfterwards) {
  // A recognisable context, to be found unchanged after the calls below.
  kit::help_context() = {"INRMTU", "Browse"};
  C_FILMGR(0, 0);
  C_FILMGR(2, 0);
  C_FILMGR(3, 0);
  C_FILMGR(1, 99);  // not in the table: nothing happens
  EXPECT_EQ(kit::help_context().procedure, "INRMTU");
  EXPECT_EQ(kit::help_context().label, "Browse");
}

TEST(FileTable, SaveCloseReopenOfEveryFileLeavesWorkingStorageUnopened) {
  test::TempDir dir;
  make_current(1);
  C_FILMGR(0, 0);
  // ROOM is the one file the test opens. It must come back open, while INVEN shows that reopening
  // does not open files that were closed.
  file::ROOM.open_or_create();
  ASSERT_EQ(file::ROOM.error(), 0) << file::ROOM.error_text();
  // Held in memory only; closing and reopening must not wipe it.
  XME.LASTROOM = "Kitchen";
  // Saving comes before closing, since afterwards no file would be left open to take note of.
  C_FILMGR(2, 0);
  C_FILMGR(3, 0);
  EXPECT_FALSE(file::ROOM.is_open());
  C_FILMGR(1, 0);
  EXPECT_TRUE(file::ROOM.is_open());
  EXPECT_FALSE(file::XMEM.is_open());
  EXPECT_FALSE(file::INVEN.is_open());  // was not open before
  EXPECT_EQ(XME.LASTROOM.clip(), "Kitchen");
  // The name is that of ROOM in set 1, made current at the start.
  EXPECT_EQ(kit::CFM_FILE(file::ROOM, "ROOM", 4, 2), "DATA\\LOC00001");
  file::ROOM.close();
}

}  // namespace
}  // namespace inv::data
