/*
 * Checks the file operations that take DOS names and return DOS error codes, and the clearing of
 * the screen. The file tests work on real files in a temporary folder: a name with backslashes in
 * any letter case is matched to the file on disk, and both the code returned and what is left on
 * disk are checked. The screen test draws into a display in memory instead.
 */
#include "platform/runtime/os/dos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"
#include "support/harness.h"

namespace inv::rt {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is closed and complete when the call returns.
void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A file that cannot be opened reads as empty text.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DosFiles, RemoveFile) {
  test::TempDir dir;
  fs::create_directory("DATA");
  write("DATA/inv00001.db", "x");
  EXPECT_EQ(remove_file("data\\INV00001.DB"), 0);
  EXPECT_FALSE(fs::exists("DATA/inv00001.db"));
  EXPECT_EQ(remove_file("data\\INV00001.DB"), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(remove_file("DATA"), DOS_ACCESS_DENIED);  // a folder is no file
  EXPECT_TRUE(fs::exists("DATA"));
}

TEST(DosFiles, RemoveInAReadOnlyFolderIsDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir dir;
  fs::create_directory("RO");
  write("RO/f", "x");
  // Deleting needs write permission on the folder, not on the file. Read and execute stay, so that
  // the name can still be found in it.
  fs::permissions("RO", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(remove_file("ro\\F"), DOS_ACCESS_DENIED);
  // Given back before the check, and so that the temporary folder can be emptied.
  fs::permissions("RO", fs::perms::owner_all);
  EXPECT_TRUE(fs::exists("RO/f"));
}

TEST(DosFiles, RenameFile) {
  test::TempDir dir;
  fs::create_directory("Data");
  write("Data/old.dat", "one");
  // Both spellings of the folder lead to the existing "Data", while the new file name keeps the
  // case it was given.
  EXPECT_EQ(rename_file("DATA\\OLD.DAT", "data\\NEW.DAT"), 0);
  EXPECT_FALSE(fs::exists("Data/old.dat"));
  EXPECT_EQ(read("Data/NEW.DAT"), "one");
  EXPECT_EQ(rename_file("DATA\\OLD.DAT", "DATA\\X.DAT"), DOS_FILE_NOT_FOUND);
}

TEST(DosFiles, RenameNeverReplacesAFile) {
  test::TempDir dir;
  write("a.txt", "a");
  write("b.txt", "b");
  // B.TXT does not exist in that spelling but matches b.txt, which counts as taken.
  EXPECT_EQ(rename_file("a.txt", "B.TXT"), DOS_FILE_EXISTS);
  EXPECT_EQ(read("a.txt"), "a");
  EXPECT_EQ(read("b.txt"), "b");
}

TEST(DosFiles, RenameCanChangeOnlyTheLetterCase) {
  test::TempDir dir;
  write("report.txt", "r");
  // The new name matches the file being renamed. That must not count as a file in the way, or a
  // change of case alone would be refused.
  EXPECT_EQ(rename_file("REPORT.TXT", "Report.Txt"), 0);
  EXPECT_EQ(read("Report.Txt"), "r");
  EXPECT_FALSE(fs::exists("report.txt"));
  EXPECT_EQ(rename_file("Report.Txt", "Report.Txt"), 0);
  EXPECT_EQ(read("Report.Txt"), "r");
}

TEST(DosFiles, ErrorTexts) {
  EXPECT_EQ(dos_error_text(DOS_FILE_NOT_FOUND), "File not found");
  EXPECT_EQ(dos_error_text(DOS_ACCESS_DENIED), "Access denied");
  EXPECT_EQ(dos_error_text(DOS_FILE_EXISTS), "File already exists");
  // Errors with no DOS code of their own are carried as the errno added to a base, and the
  // system's text is used for them.
  EXPECT_EQ(dos_error_text(DOS_ERRNO_BASE + ENOSPC), std::strerror(ENOSPC));
  EXPECT_FALSE(dos_error_text(9).empty());
}

TEST(Cls, ClearsTheScreenAndShowsIt) {
  MemoryDisplay shown;
  set_display(&shown);
  Screen& s = screen();
  // Colours and cursor are set to something else first, so that clearing has to reset them as well
  // as the text.
  s.put(5, 10, "text", make_attr(14, 1));
  s.place_cursor(12, 40);
  cls();
  for (int r = 1; r <= SCREEN_ROWS; ++r)
    for (int c = 1; c <= SCREEN_COLS; ++c)
      ASSERT_EQ(s.at(r, c), (Cell{' ', make_attr(7, 0)})) << r << ',' << c;
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_GE(shown.refreshes(), 1);
  // The local display is detached before it goes out of scope.
  set_display(nullptr);
}

}  // namespace
}  // namespace inv::rt
