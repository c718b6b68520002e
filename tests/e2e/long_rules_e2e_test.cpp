// A location of 100,000 items renamed in the real program under tmux: the
// rename shows its progress on the top line, and Esc stops it with every
// item and the location as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/fil_stp.h"
#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "platform/runtime/text/sort_key.h"
#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inv::test::PaneOptions;
using inv::test::TmuxPane;

constexpr int ITEMS = 100000;

PaneOptions program_in(const fs::path& dir) {
  PaneOptions o;
  o.name = "inv-long-rules-e2e";
  o.dir = dir;
  o.command = "env TERM=xterm-256color INV_SAFETY_COPY=off " INV_BINARY " .";
  return o;
}

// key_of(text) in SQL: the collation key the program keeps beside a field.
void key_function(sqlite3* db) {
  sqlite3_create_function(
      db, "key_of", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
      [](sqlite3_context* c, int, sqlite3_value** v) {
        const std::string key = inv::rt::text::sort_key(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
        sqlite3_result_blob(c, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      },
      nullptr, nullptr);
}

// The location Attic and the type Misc through the program's own record
// files (their tables made as the program makes them), then ITEMS items of
// both in one statement, each with its normalised key columns.
void fill(const fs::path& dir) {
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  inv::data::form_set_names(1);
  auto add_name = [](inv::rt::RecordFile& file, inv::rt::Str<25>& name, const char* text) {
    file.open_or_create();
    file.clear();
    name = text;
    file.add();
    ASSERT_EQ(file.error(), 0) << file.error_text();
    file.close();
  };
  add_name(inv::data::file::ROOM, inv::data::ROO.ROOM, "Attic");
  add_name(inv::data::file::TYPES, inv::data::TYP.TYPE, "Misc");
  inv::data::file::INVEN.open_or_create();
  inv::data::file::INVEN.close();
  fs::current_path(was);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "DATA" / "SET00001.db").c_str(), &db), SQLITE_OK);
  key_function(db);
  const std::string sql =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(ITEMS) +
      ") INSERT INTO INVEN (RECNO, RP, INVID, QTY, DESCRIP_A, K_DESCRIP_A, ROOM, K_ROOM, TYPE, K_TYPE) "
      "SELECT i, i, i, 1, printf('B%06d', i), key_of(printf('B%06d', i)), 'Attic', key_of('Attic'), "
      "'Misc', key_of('Misc') FROM n";
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(LongRulesE2E, ALocationRenameOf100000ItemsShowsItsProgressAndEscUndoesIt) {
  if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  inv::test::PaneFolder folder;
  ASSERT_TRUE(inv::test::first_start(program_in(folder.path())));
  fill(folder.path());
  const fs::path set = folder.path() / "DATA" / "SET00001.db";
  // The item's key column as the program made the location's own.
  const std::string attic =
      "SELECT count(*) FROM INVEN WHERE ROOM = 'Attic' AND K_ROOM = (SELECT K_ROOM FROM ROOM WHERE ROOM = 'Attic')";
  ASSERT_EQ(inv::test::stored_text(set, attic), std::to_string(ITEMS));

  TmuxPane p(program_in(folder.path()));
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  p.keys({"s"});
  ASSERT_TRUE(p.wait_for("Locations")) << p.screen();
  p.keys({"l"});
  ASSERT_TRUE(p.wait_for("Attic")) << p.screen();
  // Enter changes the location under the bar: its name typed over.
  p.keys({"Enter"});
  p.text("Loft");
  p.keys({"Enter"});
  // Esc while the rename runs: some items are done, not all.
  const std::string of = " Records of " + std::to_string(ITEMS) + " Changed";
  ASSERT_TRUE(p.wait_until(
      [&of](const std::string& s) {
        const auto at = s.find(of);
        return at != std::string::npos && s.rfind(std::to_string(ITEMS), at) == std::string::npos;
      },
      20s))
      << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("Stopped: nothing was changed.", 20s)) << p.screen();
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_gone("Stopped: nothing was changed.")) << p.screen();
  // The form is still open with the new name; F7 leaves it unwritten.
  p.keys({"F7"});
  ASSERT_TRUE(p.wait_gone("Loft")) << p.screen();

  EXPECT_EQ(inv::test::stored_text(set, attic), std::to_string(ITEMS)) << "every item keeps its location";
  EXPECT_EQ(inv::test::stored_text(set, "SELECT count(*) FROM INVEN WHERE ROOM <> 'Attic'"), "0");
  EXPECT_EQ(inv::test::stored_text(set, "SELECT group_concat(ROOM) FROM ROOM"), "Attic");
  // Back in the Set Up menu.
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("Esc goes back to the menu bar")) << p.screen();

  // The program's own check finds the data sound.
  std::string out;
  EXPECT_EQ(inv::test::run_command({INV_BINARY, "--dir", folder.path().string(), "check"}, &out), 0) << out;
}

}  // namespace
