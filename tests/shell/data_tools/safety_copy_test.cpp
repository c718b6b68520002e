// The safety copy: due once a day, the newest seven kept, none for a folder
// without data, and a copy that restores.
#include "shell/data_tools/safety_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/data_tools/snapshot.h"
#include "support/harness.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t NOON = 1798200000;  // 2026-12-25 around noon, UTC
constexpr std::time_t HOUR = 3600;

// The temporary stream is closed at the end of the statement, so the file is complete when the
// function returns.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(SafetyCopy, NamesCarryTheTimeInUtc) {
  EXPECT_EQ(safety_copy_name(0), "inv-safety-19700101T000000Z.tar");
  test::TempDir dir;
  fs::create_directory(SAFETY_FOLDER);
  touch(fs::path(SAFETY_FOLDER) / safety_copy_name(NOON));
  touch(fs::path(SAFETY_FOLDER) / "inv-safety-2026.tar");  // not one of ours
  auto copies = safety_copies(SAFETY_FOLDER);
  ASSERT_EQ(copies.size(), 1u);
  // The time is read back from the file name, so writing a name and reading it must be exact
  // inverses; the malformed name is left out of the list.
  EXPECT_EQ(copies[0].first, NOON);
}

TEST(SafetyCopy, DueOnceADay) {
  test::TempDir dir;
  EXPECT_TRUE(safety_copy_due(".", NOON)) << "none yet";
  fs::create_directory(SAFETY_FOLDER);
  // An older copy beside the new one shows that the newest decides; going by the older one, a copy
  // would be due in every case below.
  touch(fs::path(SAFETY_FOLDER) / safety_copy_name(NOON - 2 * 24 * HOUR));
  touch(fs::path(SAFETY_FOLDER) / safety_copy_name(NOON));
  struct Case {
    std::time_t now;
    bool due;
  };
  // The newest copy is from NOON. After 23 hours none is due; at exactly 24 hours one is. A copy
  // dated later than now does not count as recent, or a clock put back would stop the copies until
  // it caught up.
  for (Case c : {Case{NOON, false}, Case{NOON + 23 * HOUR, false}, Case{NOON + 24 * HOUR, true},
                 Case{NOON - HOUR, true} /* the clock was put back */})
    EXPECT_EQ(safety_copy_due(".", c.now), c.due) << c.now - NOON;
}

TEST(SafetyCopy, TheNewestSevenAreKeptAndNothingElseIsTouched) {
  test::TempDir dir;
  fs::create_directory("b");
  for (int day = 0; day < 10; ++day) touch(fs::path("b") / safety_copy_name(NOON + day * 24 * HOUR));
  touch("b/mine.tar");
  touch(fs::path("b") / (safety_copy_name(NOON) + ".partial-12"));  // cut short an hour ago
  // A new file has the present as its write time, so this one is aged by hand. The other partial
  // file stays fresh and must survive.
  fs::last_write_time(fs::path("b") / (safety_copy_name(NOON) + ".partial-12"),
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  touch(fs::path("b") / (safety_copy_name(NOON + 11 * 24 * HOUR) + ".partial-13"));  // being written
  prune_safety_copies("b", SAFETY_COPIES_KEPT);
  auto copies = safety_copies("b");
  ASSERT_EQ(copies.size(), 7u);
  // Days 0 to 9 make ten copies. Keeping seven removes days 0, 1 and 2, so the list, oldest first,
  // starts with day 3.
  EXPECT_EQ(copies.front().first, NOON + 3 * 24 * HOUR);
  EXPECT_TRUE(fs::exists("b/mine.tar"));
  EXPECT_FALSE(fs::exists(fs::path("b") / (safety_copy_name(NOON) + ".partial-12")));
  EXPECT_TRUE(fs::exists(fs::path("b") / (safety_copy_name(NOON + 11 * 24 * HOUR) + ".partial-13")));
}

TEST(SafetyCopy, AFolderWithDataGetsACopyThatRestores) {
  test::TempDir dir;
  // Having nothing to copy is a success: the error text is empty and not even the folder is made.
  EXPECT_EQ(take_safety_copy(".", NOON), "");
  EXPECT_FALSE(fs::exists(SAFETY_FOLDER)) << "nothing to keep yet";
  test::write_fixture_inventory();
  EXPECT_EQ(take_safety_copy(".", NOON), "");
  auto copies = safety_copies(SAFETY_FOLDER);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(fs::status(SAFETY_FOLDER).permissions() & fs::perms::all, fs::perms::owner_all);
  TempFolder into(".", "into-");
  BackupResult r = unpack_backup(copies[0].second, into.path());
  EXPECT_EQ(r.error, "");
  // The copy is opened by the same function as a backup, and its manifest has to list the first
  // set's database.
  EXPECT_NE(r.manifest.find("DATA/SET00001.db"), nullptr);
  EXPECT_FALSE(fs::exists(fs::path(SAFETY_FOLDER) / SAFETY_ERROR_FILE));
}

TEST(SafetyCopy, TheEnvironmentTurnsItOff) {
  const char* saved = std::getenv("INV_SAFETY_COPY");
  // The value is copied at once, since setenv may overwrite the storage that getenv points to.
  // Afterwards the pointer just tells whether the variable was set.
  std::string keep = saved ? saved : "";
  for (auto [value, on] : std::vector<std::pair<const char*, bool>>{{"off", false}, {"OFF", false}, {"0", false},
                                                                    {"no", false}, {"on", true}, {"1", true}}) {
    setenv("INV_SAFETY_COPY", value, 1);
    EXPECT_EQ(safety_copy_enabled(), on) << value;
  }
  unsetenv("INV_SAFETY_COPY");
  // With the variable unset, copies are on. If it was unset before the test, this is also the
  // state to leave behind, so the last line acts just when there was a value.
  EXPECT_TRUE(safety_copy_enabled());
  if (saved) setenv("INV_SAFETY_COPY", keep.c_str(), 1);
}

}  // namespace
}  // namespace inv::shell
