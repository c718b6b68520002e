// inv check: a sound folder passes; a broken reference and a damaged
// database are each a line, and the status is 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/fil_stp.h"
#include "data/records/records.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/subcommands.h"
#include "support/harness.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

class Check : public ::testing::Test {
 protected:
  // The inventory goes straight into the temporary folder, which the helper below passes as --dir.
  void SetUp() override { test::write_fixture_inventory(); }
  int check(std::string* said) {
    std::ostringstream out, err;
    int status = run_command_line({"--dir", dir_.path().string(), "check"}, subcommands(), [] { return 99; }, out, err);
    // The last test opens its database by a relative path and the command may change directory, so
    // the start is restored after each run.
    fs::current_path(dir_.path());
    *said = out.str() + err.str();
    return status;
  }
  test::TempDir dir_;
};

TEST_F(Check, ASoundFolderPasses) {
  std::string said;
  EXPECT_EQ(check(&said), 0) << said;
  // The five databases match the two set files, SHARED.db and the two kit files; the two
  // inventories are the sets.
  EXPECT_EQ(said, "inv check: 5 databases and 2 inventories checked: no problems\n");
}

TEST_F(Check, ABrokenReferenceIsALineWithTheRecord) {
  // Selects the set before its file is opened, so the deletion below hits ROOM of set 1.
  data::form_set_names(1);
  data::file::ROOM.open();
  data::ROO.ROOM = "Kitchen";
  // Looks the record up by the key value just assigned and makes it the current one, which del
  // then removes. The error is checked in between so that a failed lookup cannot lead to a
  // deletion.
  data::file::ROOM.get(data::RoomRecord::BY_ROOM);
  ASSERT_EQ(data::file::ROOM.error(), 0);
  data::file::ROOM.del();
  data::file::ROOM.close();
  std::string said;
  EXPECT_EQ(check(&said), 1);
  // Item 1 still names the deleted room. Item 2 is in the other room, so there is exactly one
  // problem.
  EXPECT_EQ(said,
            "set 1: INVEN record 1 (item 1 \"Chair, oak \"Windsor\" ½ price\"): location \"Kitchen\" (ROOM) is not in "
            "ROOM\ninv check: 5 databases: 1 problem\n");
}

TEST_F(Check, ADamagedDatabaseIsReported) {
  {
    // Opening for both reading and writing keeps the existing bytes; opening for writing alone
    // would empty the file.
    std::fstream f("DATA/SET00002.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);  // the header of the second page: a table's or a key's
    f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  std::string said;
  EXPECT_EQ(check(&said), 1);
  EXPECT_TRUE(said.starts_with("DATA/SET00002.db: ")) << said;
  // The number of problems depends on what the page held, so just the form of the last line is
  // fixed.
  EXPECT_TRUE(said.ends_with("problems\n") || said.ends_with("problem\n")) << said;
}

}  // namespace
}  // namespace inv::shell
