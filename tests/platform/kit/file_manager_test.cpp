// The kit's file manager: handles, shared opens, closing and reopening around
// a child program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

struct ThingRecord {
  rt::Str<10> NAME;
  int32_t ID = 0;
};
// The record buffer of THINGS: every read fills it and every add() writes from it, so the tests
// see the current record here.
ThingRecord THI;

rt::FileDef thing_layout() {
  rt::FileDef def;
  def.label = "THINGS";
  def.prefix = "THI";
  def.fields = {INV_FIELD(ThingRecord, NAME), INV_FIELD(ThingRecord, ID)};
  // The number in braces is a position in def.fields: {0} puts KNAME in NAME order and {1} puts
  // KID in ID order.
  def.keys = {{"KNAME", {0}, true, false}, {"KID", {1}, true, false}};
  return def;
}
// Defined before the keys and the file because they are built from it, and objects in one source
// file are constructed in the order they are written.
const rt::FileDef THING_LAYOUT = thing_layout();
const rt::Key KNAME{&THING_LAYOUT, 0};
const rt::Key KID{&THING_LAYOUT, 1};
// Outlives every test: the manager keeps the files it was told about.
rt::RecordFile THINGS(THING_LAYOUT, &THI, [] { return std::string("THINGS"); });

class FileManager : public ::testing::Test {
 protected:
  // The manager's state outlives a test, and some tests leave handles open, so the final exit is
  // used to let go of everything. The second check covers a file opened without the manager. Both
  // run before dir_ is destroyed, while the folder is still there.
  void TearDown() override {
    CFM_EXIT("C_FilMgr", 1);
    if (things_.is_open()) things_.close();
  }
  // Things named A..E with IDs 5..1, so name order and ID order differ.
  void add_things() {
    things_.open_or_create();
    ASSERT_EQ(things_.error(), 0) << things_.error_text();
    for (int i = 0; i < 5; ++i) {
      things_.clear();
      THI.NAME = std::string(1, static_cast<char>('A' + i));
      THI.ID = 5 - i;
      things_.add();
      ASSERT_EQ(things_.error(), 0) << things_.error_text();
    }
    // Closed again so that the manager has to open the file itself when a test asks for it.
    things_.close();
  }
  // The things, opened through the file manager for a procedure.
  void open_things(const std::string& procedure) {
    add_things();
    CFM_CHECK(things_, "THINGS", CFM_INIT(procedure), procedure);
  }
  // Gives the next record's name, or "end" with the error number, so a failed read shows up in a
  // comparison as a text no record has.
  std::string next_name() {
    things_.next();
    return things_.error() == 0 ? THI.NAME.clip() : "end " + std::to_string(things_.error());
  }

  test::TempDir dir_;
  rt::RecordFile& things_ = THINGS;
};

TEST_F(FileManager, TwoHandlesShareOneOpenUntilTheLastExits) {
  int main = CFM_INIT("Main");
  int table = CFM_INIT("INRMTU");
  EXPECT_NE(main, table);
  CFM_CHECK(things_, "THINGS", main, "Main");
  ASSERT_TRUE(things_.is_open());
  EXPECT_TRUE(std::filesystem::exists(things_.path()));  // created when missing
  CFM_CHECK(things_, "THINGS", table, "INRMTU");
  CFM_CHECK(things_, "THINGS", table, "INRMTU");  // asking twice holds it once
  CFM_EXIT("INRMTU", table);
  EXPECT_TRUE(things_.is_open());
  // Had the repeated request counted twice, the one exit of INRMTU would leave a hold behind and
  // the file would stay open here.
  CFM_EXIT("Main", main);
  EXPECT_FALSE(things_.is_open());
}

TEST_F(FileManager, AHeldFileThatWasClosedIsOpenedAgainWhenAskedFor) {
  int menu = CFM_INIT("Main");
  CFM_CHECK(things_, "THINGS", menu, "Main");
  CFM_FILE(things_, "THINGS", 3, 0);  // closed while held, as the set files are before a set is deleted
  ASSERT_FALSE(things_.is_open());
  int table = CFM_INIT("INRMTU");
  // Main already holds the file, so a manager that looked at the holders alone would take it as
  // open and leave it closed.
  CFM_CHECK(things_, "THINGS", table, "INRMTU");
  EXPECT_TRUE(things_.is_open());
  CFM_EXIT("INRMTU", table);
  EXPECT_TRUE(things_.is_open());  // the menu still holds it
  CFM_EXIT("Main", menu);
  EXPECT_FALSE(things_.is_open());
}

TEST_F(FileManager, ExitOfAHandleThatHoldsNothingClosesNothing) {
  int holder = CFM_INIT("Main");
  int idle = CFM_INIT("Exit_Scr");
  CFM_CHECK(things_, "THINGS", holder, "Main");
  CFM_EXIT("Exit_Scr", idle);
  CFM_EXIT("Exit_Scr", 9999);  // never handed out
  EXPECT_TRUE(things_.is_open());
}

TEST_F(FileManager, AFileOpenedElsewhereStaysOpenAfterTheLastExit) {
  // Opened before the manager hears of it, so the manager did not open it and the last exit must
  // leave it to whoever did.
  things_.open_or_create();
  int h = CFM_INIT("Main");
  CFM_CHECK(things_, "THINGS", h, "Main");
  CFM_EXIT("Main", h);
  EXPECT_TRUE(things_.is_open());
}

TEST_F(FileManager, TheFinalExitClosesEveryFile) {
  CFM_CHECK(things_, "THINGS", CFM_INIT("Main"), "Main");
  CFM_CHECK(help_pages_file(), "DAD_Help", CFM_INIT("INV"), "INV");
  // Neither of the two handles has exited; this one call closes the files of both.
  CFM_EXIT("C_FilMgr", 1);
  EXPECT_FALSE(things_.is_open());
  EXPECT_FALSE(help_pages_file().is_open());
}

TEST_F(FileManager, AMissingFileItsLayoutDoesNotCreateStopsWithTheError) {
  test::Headless screen;
  bool shown = false;
  // The check runs while the message waits for a key and keeps its finding in a variable, because
  // the screen may look different once Esc has been taken.
  screen.script()
      .check([&] { shown = test::Headless::dump().find("2 File Not Found") != std::string::npos; })
      .key(keys::ESC);
  int h = CFM_INIT("YCMFE");
  EXPECT_THROW(screen.run([&] { CFM_CHECK(colour_file(), "LDycm", h, "YCMFE"); }), rt::EndRequest);
  EXPECT_TRUE(shown) << test::Headless::dump();
  EXPECT_FALSE(colour_file().is_open());
  // The failed open must not leave an empty file behind either.
  EXPECT_FALSE(std::filesystem::exists(colour_file().path()));
}

TEST_F(FileManager, SaveAndReopenContinueWhereTheFileWas) {
  open_things("INRMTU");
  things_.set_start(KNAME);
  ASSERT_EQ(next_name(), "A");
  ASSERT_EQ(next_name(), "B");
  THI.NAME = "edited";  // the procedure's buffer survives the round trip
  CFM_SAVE();
  EXPECT_FALSE(things_.is_open());
  CFM_REOPEN();
  ASSERT_TRUE(things_.is_open());
  EXPECT_EQ(THI.NAME.clip(), "edited");
  // A and B were read before the save, so C comes next; a reopen that lost the place would give A.
  EXPECT_EQ(next_name(), "C");
  EXPECT_EQ(next_name(), "D");
}

TEST_F(FileManager, AFileReadBackwardsGoesOnBackwardsAfterTheReopen) {
  open_things("INRMTU");
  things_.set_end(KNAME);
  // From the end these two reads give E and D, so the read after the reopen must give C.
  things_.previous();
  things_.previous();
  ASSERT_EQ(THI.NAME.clip(), "D");
  CFM_SAVE();
  CFM_REOPEN();
  things_.previous();
  EXPECT_EQ(THI.NAME.clip(), "C");
  EXPECT_EQ(next_name(), "C") << "next() reads back over the record previous() read";
}

TEST_F(FileManager, ReopenFollowsTheKeyTheFileWasReadBy) {
  open_things("INVALTU");
  things_.set_start(KID);
  ASSERT_EQ(next_name(), "E");  // ID 1
  ASSERT_EQ(next_name(), "D");  // ID 2
  CFM_SAVE();
  CFM_REOPEN();
  // In ID order C follows D. Had the reopen fallen back to KNAME, E would come here.
  EXPECT_EQ(next_name(), "C");  // ID 3
  things_.previous();
  EXPECT_EQ(THI.NAME.clip(), "C");
  // C was added third (i = 2, so its ID is 5 - 2 = 3), which makes its record pointer 3 as well.
  EXPECT_EQ(things_.pointer(), 3);
}

TEST_F(FileManager, ARecordDeletedMeanwhileLeavesTheFileBeforeItsSuccessor) {
  open_things("INRMTU");
  things_.set_start(KNAME);
  ASSERT_EQ(next_name(), "A");
  ASSERT_EQ(next_name(), "B");
  // Taken while B is the current record, so that B can be fetched directly after the save without
  // moving through a key.
  int32_t b = things_.pointer();
  CFM_SAVE();
  // The child program deletes B.
  things_.open();
  things_.get(b);
  things_.del();
  ASSERT_EQ(things_.error(), 0);
  things_.close();
  CFM_REOPEN();
  // The saved place was on B, which is gone. Reading must go on with C, neither skipping to D nor
  // starting over at A.
  EXPECT_EQ(next_name(), "C");
}

TEST_F(FileManager, OnlyFilesOpenAtTheSaveAreReopened) {
  add_things();
  int h = CFM_INIT("Main");
  CFM_CHECK(things_, "THINGS", h, "Main");
  // The exit closes the file before the save. The manager still knows it, but that alone must not
  // make the reopen open it.
  CFM_EXIT("Main", h);
  CFM_SAVE();
  CFM_REOPEN();
  EXPECT_FALSE(things_.is_open());
}

TEST_F(FileManager, KnownFilesAreKeptInNumberOrder) {
  // Made known with 14 before 3, so the order checked below cannot come from the order of the
  // calls.
  CFM_FILE(help_pages_file(), "DAD_Help", 0, 14);
  CFM_FILE(things_, "THINGS", 0, 3);
  CFM_FILE(things_, "THINGS", 0, 3);  // made known again: still once
  const auto& known = known_files();
  // Searches by number because files made known by earlier tests may be in the list too, so
  // positions are not fixed.
  auto at = [&](int n) -> const KnownFile* {
    for (const auto& k : known)
      if (k.number == n) return &k;
    return nullptr;
  };
  ASSERT_NE(at(3), nullptr);
  EXPECT_EQ(at(3)->file, &things_);
  EXPECT_EQ(at(14)->label, "DAD_Help");
  // Strictly smaller, so this also shows that no number appears twice after the repeated call.
  for (std::size_t i = 1; i < known.size(); ++i) EXPECT_LT(known[i - 1].number, known[i].number);
  EXPECT_EQ(CFM_FILE(things_, "THINGS", 4, 3), "THINGS");
}

}  // namespace
}  // namespace inv::kit
