// The safety copy: due once a day, the newest seven kept, none for a folder
// without data, and a copy that restores.
#include "shell/data_tools/safety_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/fixture_inventory.h"
#include "shell/data_tools/snapshot.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::shell {
namespace {

namespace fs = std::filesystem;

// Exactly 12:00:00, so the name made from it is inv-safety-20261225T120000Z.tar.zst.
constexpr std::time_t NOON = 1798200000;  // 2026-12-25 around noon, UTC
constexpr std::time_t HOUR = 3600;

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(SafetyCopy, NamesCarryTheTimeInUtc) {
  // Time zero pins the zone: a name made in local time would show another hour wherever the zone
  // is not UTC.
  EXPECT_EQ(safety_copy_name(0), "inv-safety-19700101T000000Z.tar.zst");
  test::TempDir dir;
  fs::create_directory(SAFETY_FOLDER);
  touch(fs::path(SAFETY_FOLDER) / safety_copy_name(NOON));
  touch(fs::path(SAFETY_FOLDER) / "inv-safety-20261224T120000Z.tar");  // an uncompressed copy of before
  touch(fs::path(SAFETY_FOLDER) / "inv-safety-2026.tar");  // not one of ours
  // The list runs oldest first whatever order the files were made in: the .tar of 24 December,
  // then NOON's .tar.zst at index 1. Both endings count, but the third name has no full time stamp
  // and is left out.
  auto copies = safety_copies(SAFETY_FOLDER);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1].first, NOON);
}

TEST(SafetyCopy, DueOnceADay) {
  test::TempDir dir;
  EXPECT_TRUE(safety_copy_due(".", NOON)) << "none yet";
  fs::create_directory(SAFETY_FOLDER);
  // With one copy two days old and one from NOON, the cases below show that the newest decides:
  // judged by the older one, a copy would already be due at NOON.
  touch(fs::path(SAFETY_FOLDER) / safety_copy_name(NOON - 2 * 24 * HOUR));
  touch(fs::path(SAFETY_FOLDER) / safety_copy_name(NOON));
  struct Case {
    std::time_t now;
    bool due;
  };
  // The limit is inclusive: 23 hours after the newest copy none is due, at exactly 24 hours one
  // is. A newest copy that lies in the future, here by one hour, makes one due as well.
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
  // The write time goes two hours back, while the .partial-13 file below keeps the present time.
  // Pruning has to remove the first and leave the second, which a running process may still be
  // filling.
  fs::last_write_time(fs::path("b") / (safety_copy_name(NOON) + ".partial-12"),
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  touch(fs::path("b") / (safety_copy_name(NOON + 11 * 24 * HOUR) + ".partial-13"));  // being written
  // Ten copies stand at days 0 to 9, so keeping seven removes days 0, 1 and 2 and leaves day 3 as
  // the oldest. The partial files take none of the seven places.
  prune_safety_copies("b", SAFETY_COPIES_KEPT);
  auto copies = safety_copies("b");
  ASSERT_EQ(copies.size(), 7u);
  EXPECT_EQ(copies.front().first, NOON + 3 * 24 * HOUR);
  EXPECT_TRUE(fs::exists("b/mine.tar"));
  EXPECT_FALSE(fs::exists(fs::path("b") / (safety_copy_name(NOON) + ".partial-12")));
  EXPECT_TRUE(fs::exists(fs::path("b") / (safety_copy_name(NOON + 11 * 24 * HOUR) + ".partial-13")));
}

TEST(SafetyCopy, AFolderWithDataGetsACopyThatRestores) {
  test::TempDir dir;
  EXPECT_EQ(take_safety_copy(".", NOON), "");
  EXPECT_FALSE(fs::exists(SAFETY_FOLDER)) << "nothing to keep yet";
  test::write_fixture_inventory();
  EXPECT_EQ(take_safety_copy(".", NOON), "");
  auto copies = safety_copies(SAFETY_FOLDER);
  ASSERT_EQ(copies.size(), 1u);
  // Masked to the nine permission bits, the mode must be exactly 0700: the copies hold the whole
  // inventory, so group and others get no access.
  EXPECT_EQ(fs::status(SAFETY_FOLDER).permissions() & fs::perms::all, fs::perms::owner_all);
  TempFolder into(".", "into-");
  // Unpacking into a separate folder shows that the archive can be read back, and the manifest
  // must list the set's database. A copy that merely exists would not prove either.
  BackupResult r = unpack_backup(copies[0].second, into.path());
  EXPECT_EQ(r.error, "");
  EXPECT_NE(r.manifest.find("DATA/SET00001.db"), nullptr);
  EXPECT_FALSE(fs::exists(fs::path(SAFETY_FOLDER) / SAFETY_ERROR_FILE));
}

// A copy whose process still holds the lock counts: a second start does not
// start another. Nor does a start when nothing changed since the newest copy.
TEST(SafetyCopy, NoneWhileOneIsWrittenNorWhenNothingChanged) {
  test::TempDir dir;
  test::write_fixture_inventory();
  ASSERT_EQ(take_safety_copy(".", NOON), "");
  // Two days on, age alone would make a copy due, so the refusal below can come only from the data
  // being unchanged.
  const std::time_t later = NOON + 2 * 24 * HOUR;
  EXPECT_FALSE(safety_copy_due(".", later)) << "nothing changed since the copy";
  EXPECT_EQ(safety_copies(SAFETY_FOLDER).size(), 1u);

  std::ofstream("ports.txt") << "LPT1 command true\n";  // a change
  EXPECT_TRUE(safety_copy_due(".", later));
  {
    // Another start's copy is being written meanwhile.
    int held = ::open((fs::path(SAFETY_FOLDER) / SAFETY_LOCK_FILE).c_str(), O_RDWR | O_CREAT, 0600);
    // flock ties the lock to this one opening of the file, so a second opening conflicts with it
    // even in the same process. That lets the test play the other start; closing held releases the
    // lock.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_FALSE(safety_copy_due(".", later));
    // Finding the lock taken is no failure: the call returns the empty string and writes nothing.
    EXPECT_EQ(take_safety_copy(".", later), "");
    EXPECT_EQ(safety_copies(SAFETY_FOLDER).size(), 1u) << "no second copy beside the one being written";
    ::close(held);
  }
  EXPECT_TRUE(safety_copy_due(".", later));
  ASSERT_EQ(take_safety_copy(".", later), "");
  EXPECT_EQ(safety_copies(SAFETY_FOLDER).size(), 2u);
}

TEST(SafetyCopy, ACopyIsCompressedAndTarReadsIt) {
  test::TempDir dir;
  test::write_fixture_inventory();
  ASSERT_EQ(take_safety_copy(".", NOON), "");
  // Using at() makes an empty list throw instead of reading past its end. extension() gives just
  // the last suffix, so .tar.zst yields .zst.
  const fs::path copy = safety_copies(SAFETY_FOLDER).at(0).second;
  EXPECT_EQ(copy.extension(), ".zst");
  std::string listing;
  // The system's own tar and zstd read the archive, so a user can open a copy without inv. The
  // manifest has to be the first entry, hence the check on how the listing starts.
  ASSERT_EQ(test::run_command({"tar", "-I", "zstd", "-tf", copy.string()}, &listing), 0);
  EXPECT_TRUE(listing.starts_with("MANIFEST\n")) << listing;
  EXPECT_NE(listing.find("DATA/SET00001.db\n"), std::string::npos) << listing;
  // Smaller than the data it holds.
  uint64_t data = 0;
  for (const KeptFile& f : kept_files(".")) data += fs::file_size(f.path);
  EXPECT_LT(fs::file_size(copy), data);
}

TEST(SafetyCopy, TheCopiesStayWithinTheirBudget) {
  test::TempDir dir;
  fs::create_directory("b");
  for (int day = 0; day < 10; ++day) std::ofstream(fs::path("b") / safety_copy_name(NOON + day * 24 * HOUR)) << std::string(100, 'c');
  // 7 copies allowed, 350 bytes: three of 100 fit.
  prune_safety_copies("b", 7, 350);
  // The byte limit bites before the count of seven: days 9, 8 and 7 make 300 bytes and a fourth
  // copy would make 400, over 350.
  auto copies = safety_copies("b");
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies.front().first, NOON + 7 * 24 * HOUR);
  prune_safety_copies("b", 7, 10);
  EXPECT_EQ(safety_copies("b").size(), 1u) << "the newest stays, whatever its size";

  struct Case {
    const char* copies;
    const char* space;
    int want_copies;
    uint64_t want_bytes;
    bool wrong;
  };
  // For a data size of 1000, empty variables give 7 copies and 3000 bytes. "2x" multiplies the
  // size to 2000, while "1M" is a fixed 1048576. Unusable values set the error and fall back to
  // the defaults.
  for (const Case& c : std::vector<Case>{{"", "", 7, 3000, false},
                                         {"3", "2x", 3, 2000, false},
                                         {"", "1M", 7, 1 << 20, false},
                                         {"0", "many", 7, 3000, true}}) {
    setenv("INV_SAFETY_COPIES", c.copies, 1);
    setenv("INV_SAFETY_COPY_SPACE", c.space, 1);
    std::string error;
    SafetyBudget b = safety_budget(1000, &error);
    EXPECT_EQ(b.copies, c.want_copies) << c.copies;
    EXPECT_EQ(b.bytes, c.want_bytes) << c.space;
    EXPECT_EQ(!error.empty(), c.wrong) << error;
  }
  unsetenv("INV_SAFETY_COPIES");
  unsetenv("INV_SAFETY_COPY_SPACE");
}

TEST(SafetyCopy, TheEnvironmentTurnsItOff) {
  const char* saved = std::getenv("INV_SAFETY_COPY");
  // The text is copied before the first setenv, which may invalidate the pointer from getenv;
  // afterwards saved only tells whether the variable was set at all.
  std::string keep = saved ? saved : "";
  for (auto [value, on] : std::vector<std::pair<const char*, bool>>{{"off", false}, {"OFF", false}, {"0", false},
                                                                    {"no", false}, {"on", true}, {"1", true}}) {
    setenv("INV_SAFETY_COPY", value, 1);
    EXPECT_EQ(safety_copy_enabled(), on) << value;
  }
  unsetenv("INV_SAFETY_COPY");
  EXPECT_TRUE(safety_copy_enabled());
  if (saved) setenv("INV_SAFETY_COPY", keep.c_str(), 1);
}

}  // namespace
}  // namespace inv::shell
