// Where a disk copy goes, and the files it may not replace.
#include "reports/routing/disk_target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/kit/start_and_end.h"
#include "support/harness.h"

namespace inv::reports {
namespace {

namespace fs = std::filesystem;

// Runs each case among a set of existing files, since the rules under test depend on what stands
// at the typed name. SetUp uses relative names, so it relies on dir_, which as a member is
// constructed before SetUp runs.
class DiskTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("DATA");
    fs::create_directories("zuldoc");
    fs::create_directories("sub");
    fs::create_directories("backups");
    // Of these files only old.txt may be replaced; report.tmp is refused as the source of the
    // copy, and the others as the program's own.
    for (const char* f : {"report.tmp", "ZUV1234.TMP", "DATA/INV00001.db", "LDycm.dat", "DAD_HELP.dat", "ZUL.HLP",
                          "zuldoc/read.me", "ports.txt", "inv.lock", "backups/inv-safety-20261221T101500Z.tar", "old.txt"})
      std::ofstream(f) << "x";
    // report_work_file() returns a reference to state shared beyond this fixture, so the old name
    // is kept for TearDown to put back. The new name carries trailing blanks on purpose:
    // TheWorkFile types it without them and must still be refused.
    saved_work_ = kit::report_work_file();
    kit::report_work_file() = "ZUV1234.TMP   ";
  }
  void TearDown() override { kit::report_work_file() = saved_work_; }

  // The second argument is the file being copied, which TheFileBeingCopied cases must name to be
  // refused.
  DiskTarget target(const std::string& typed) { return disk_target(typed, "report.tmp"); }

  test::TempDir dir_;
  std::string saved_work_;
};

TEST_F(DiskTargetTest, TheNameIsTrimmedAndMadeALinuxPath) {
  // Outer blanks go, while the inner blank and the $( ) stay as literal characters of the name.
  DiskTarget t = target("   a b$(x).txt     ");
  EXPECT_EQ(t.name, "a b$(x).txt");
  EXPECT_EQ(t.path, fs::path("a b$(x).txt"));
  EXPECT_EQ(t.refusal, "");
  EXPECT_FALSE(t.pdf);
  EXPECT_EQ(target("sub\\out.txt").path, fs::path("sub/out.txt"));
  EXPECT_EQ(target("/tmp/x.txt").path, fs::path("/tmp/x.txt"));
  EXPECT_EQ(target("café 東京.txt").path, fs::path("café 東京.txt"));
  // An existing file other than the program's own is replaced.
  EXPECT_EQ(target("old.txt").refusal, "");
}

TEST_F(DiskTargetTest, HomeAndPdf) {
  const char* home = std::getenv("HOME");
  // Building a std::string from a null pointer is undefined, so the test has to stop here when
  // HOME is unset.
  ASSERT_NE(home, nullptr);
  DiskTarget t = target("~/claim.PDF");
  EXPECT_EQ(t.path, fs::path(std::string(home) + "/claim.PDF"));
  EXPECT_TRUE(t.pdf);
  EXPECT_TRUE(target("x.pdf").pdf);
  // Only the last extension counts, in either case of letters, and a bare "pdf" without a dot is
  // no extension.
  EXPECT_FALSE(target("x.pdf.txt").pdf);
  EXPECT_FALSE(target("pdf").pdf);
  // A tilde stands for the home folder only at the start of the name.
  EXPECT_EQ(target("a~/b").path, fs::path("a~/b"));
}

// One refused name. The message is compared whole, and name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct Refusal {
  const char* name;
  const char* typed;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and shows a row by its name rather than as
// raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class DiskTargetRefusals : public DiskTargetTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DiskTargetRefusals, SayWhy) { EXPECT_EQ(target(GetParam().typed).refusal, GetParam().message); }

// Messages repeat the name as typed, not as resolved, as in "./sub/../report.tmp". Some names do
// not exist in the fixture: "nosuch/" is a folder by its slash alone, and "data\new.txt" is
// refused for the folder it would go into. "DATA" is an existing folder, but "Data" is not on a
// case-sensitive file system, so it gets the other message.
const Refusal REFUSALS[] = {
    {"Blank", "    ", "Give the name of the file to copy to."},
    {"Folder", "sub", "sub is a folder: give the name of a file."},
    {"FolderByItsSlash", "nosuch/", "nosuch/ is a folder: give the name of a file."},
    {"TheWorkingDirectory", ".", ". is a folder: give the name of a file."},
    {"TheFileBeingCopied", "report.tmp", "report.tmp is the file being copied: give another name."},
    {"TheFileBeingCopiedAnotherWay", "./sub/../report.tmp", "./sub/../report.tmp is the file being copied: give another name."},
    {"TheWorkFile", "ZUV1234.TMP", "ZUV1234.TMP is one of the program's own files: give another name."},
    {"TheWorkFileInOtherLetters", "zuv1234.tmp", "zuv1234.tmp is one of the program's own files: give another name."},
    {"ARecordFile", "DATA/INV00001.db", "DATA/INV00001.db is one of the program's own files: give another name."},
    {"AnythingInData", "data\\new.txt", "data\\new.txt is one of the program's own files: give another name."},
    {"TheDataFolder", "DATA", "DATA is a folder: give the name of a file."},
    {"TheDataFolderInOtherLetters", "Data", "Data is one of the program's own files: give another name."},
    {"TheColourFile", "ldycm.dat", "ldycm.dat is one of the program's own files: give another name."},
    {"TheHelpPages", "DAD_HELP.dat", "DAD_HELP.dat is one of the program's own files: give another name."},
    {"TheHelpPagesJournal", "DAD_HELP.dat-wal", "DAD_HELP.dat-wal is one of the program's own files: give another name."},
    {"TheHelpWindowText", "ZUL.HLP", "ZUL.HLP is one of the program's own files: give another name."},
    {"ADocument", "zuldoc/read.me", "zuldoc/read.me is one of the program's own files: give another name."},
    {"ThePortsFile", "ports.txt", "ports.txt is one of the program's own files: give another name."},
    {"TheLockFile", "INV.LOCK", "INV.LOCK is one of the program's own files: give another name."},
    {"ASafetyCopy", "backups/inv-safety-20261221T101500Z.tar",
     "backups/inv-safety-20261221T101500Z.tar is one of the program's own files: give another name."},
};

INSTANTIATE_TEST_SUITE_P(Each, DiskTargetRefusals, ::testing::ValuesIn(REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inv::reports
