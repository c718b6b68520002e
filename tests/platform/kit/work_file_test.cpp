// The report work file a program holds: never another copy's, empty for each
// report, deleted after it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/kit/start_and_end.h"
#include "platform/kit/work_file.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

namespace fs = std::filesystem;
using test::Headless;
using test::file_bytes;
using test::TempDir;

// Claims use bare relative names, so the temporary folder must be the working folder for the whole
// test.
class HeldWorkFile : public ::testing::Test {
 protected:
  // The held file and the global name outlive a test, so both are reset here. This body runs
  // before the members are destroyed, while the temporary folder still stands.
  ~HeldWorkFile() override {
    release_work_file();
    report_work_file().clear();
  }
  TempDir dir;
  Headless h;
};

TEST_F(HeldWorkFile, IsMadeEmptyForItsOwnerUnderTheGlobalName) {
  report_work_file() = "ZUV1234.TMP";
  EXPECT_EQ(claim_work_file(), "ZUV1234.TMP");
  EXPECT_EQ(fs::file_size("ZUV1234.TMP"), 0u);
  struct stat st {};
  ASSERT_EQ(::stat("ZUV1234.TMP", &st), 0);
  // Read and write for the owner, nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The next report empties the same file.
  std::ofstream("ZUV1234.TMP") << "an earlier report";
  EXPECT_EQ(claim_work_file(), "ZUV1234.TMP");
  EXPECT_EQ(fs::file_size("ZUV1234.TMP"), 0u);
  release_work_file();
  EXPECT_FALSE(fs::exists("ZUV1234.TMP"));
}

TEST_F(HeldWorkFile, ANameAnotherCopyTookIsLeftToItAndANewOneChosen) {
  report_work_file() = "ZUV1234.TMP";
  ASSERT_EQ(claim_work_file(), "ZUV1234.TMP");
  release_work_file();
  // Another copy of the program takes the name meanwhile.
  std::ofstream("ZUV1234.TMP") << "the other copy's report";
  // The global name still says ZUV1234.TMP, but after the release that file is no longer held, so
  // the claim must not empty it.
  const std::string mine = claim_work_file();
  ASSERT_FALSE(mine.empty());
  EXPECT_NE(mine, "ZUV1234.TMP");
  EXPECT_EQ(report_work_file(), mine) << "the global name follows";
  EXPECT_EQ(file_bytes("ZUV1234.TMP"), "the other copy's report");
  release_work_file();
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_TRUE(fs::exists("ZUV1234.TMP"));
}

TEST_F(HeldWorkFile, ReleasingLeavesAFileThatReplacedItsOwn) {
  report_work_file() = "ZUV1234.TMP";
  ASSERT_EQ(claim_work_file(), "ZUV1234.TMP");
  // Removing and writing again gives a different file under the same name, so a release that went
  // by the name alone would delete it.
  fs::remove("ZUV1234.TMP");
  std::ofstream("ZUV1234.TMP") << "the other copy's report";
  release_work_file();
  EXPECT_EQ(file_bytes("ZUV1234.TMP"), "the other copy's report");
}

TEST_F(HeldWorkFile, AFolderThatRefusesFilesGivesNoName) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  // Without the write permission no file can be created in the folder, under this name or another.
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  report_work_file() = "ZUV1234.TMP";
  EXPECT_EQ(claim_work_file(), "");
  fs::permissions(".", fs::perms::owner_all);
}

}  // namespace
}  // namespace inv::kit
