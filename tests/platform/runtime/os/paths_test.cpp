/*
 * Checks how a DOS path is turned into one that exists on a file system that tells letter cases
 * apart. Each test builds its own files in a temporary folder, which is also the working folder,
 * and compares the path returned. The path is followed part by part: a part that matches an
 * existing name takes that name's spelling, and the rest stays as written.
 */
#include "platform/runtime/os/paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"

namespace inv::rt {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(DosPath, MatchesExistingNamesWithoutRegardToCase) {
  test::TempDir dir;
  fs::create_directory("DATA");
  touch("DATA/inv00001.db");
  EXPECT_EQ(dos_path("DATA\\INV00001.DB"), fs::path("DATA/inv00001.db"));
  EXPECT_EQ(dos_path("data\\inv00001.db"), fs::path("DATA/inv00001.db"));
  EXPECT_EQ(dos_path("Data/Inv00001.Db"), fs::path("DATA/inv00001.db"));
  // A file that does not exist yet keeps its spelling, in the folder that does.
  EXPECT_EQ(dos_path("data\\FIL.dat"), fs::path("DATA/FIL.dat"));
}

TEST(DosPath, MissingNamesAreUsedAsWritten) {
  test::TempDir dir;
  EXPECT_EQ(dos_path("DATA\\INV00001"), fs::path("DATA/INV00001"));
  EXPECT_EQ(dos_path("Data\\invcfg.dat"), fs::path("Data/invcfg.dat"));
  EXPECT_EQ(dos_path("zuldoc\\read.me"), fs::path("zuldoc/read.me"));
  EXPECT_EQ(dos_path("ZUV1234.TMP"), fs::path("ZUV1234.TMP"));
  // A leading ".\", doubled separators and one at the end all drop out.
  EXPECT_EQ(dos_path(".\\A\\\\B\\"), fs::path("A/B"));
}

TEST(DosPath, PrefersTheExactSpellingWhenSeveralMatch) {
  test::TempDir dir;
  fs::create_directory("data");
  fs::create_directory("Data");
  touch("Data/x");
  EXPECT_EQ(dos_path("Data\\X"), fs::path("Data/x"));
  // The folder with the exact spelling wins even though only the other one holds an x. The choice
  // made for one part is not taken back for the sake of the next.
  EXPECT_EQ(dos_path("data\\X"), fs::path("data/X"));
  // Neither spelling written: the first in name order.
  EXPECT_EQ(dos_path("DATA\\X"), fs::path("Data/x"));
}

TEST(DosPath, LeadingSeparatorStartsAtTheRoot) {
  test::TempDir dir;
  fs::create_directory("Out");
  const std::string absolute = (dir.path() / "OUT").string();
  // The folder is found as "Out" from the root down; the report does not exist and keeps its
  // spelling.
  EXPECT_EQ(dos_path(absolute + "/report.txt"), dir.path() / "Out" / "report.txt");
}

TEST(DosPath, HasExtension) {
  struct Case {
    const char* name;
    bool expected;
  };
  // Only a dot in the last part counts, and it needs something on both sides: the dot of "DATA.X"
  // belongs to a folder, "FIL." has nothing after it and ".profile" nothing before.
  for (const Case& c : {Case{"FIL.dat", true}, Case{"Data\\invcfg.dat", true}, Case{"DATA\\INV00001", false},
                        Case{"DATA.X\\INV", false}, Case{"FIL.", false}, Case{".profile", false},
                        Case{"a/b.c", true}, Case{"", false}})
    EXPECT_EQ(has_extension(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace inv::rt
