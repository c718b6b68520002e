// Find and Import in the real program under tmux: a spreadsheet of items
// imported with `inv import` (a bad date on line 7 refuses it whole, and
// --skip-bad takes the others), then Files › Find finds them by a part of a
// word, in any letter case, without accents, by two words, and by the text
// of a note, whose Enter opens the note's item; Files › Import shows its
// report in the viewer before it stores anything.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inv::test::PaneOptions;
using inv::test::TmuxPane;

// Written by hand: line 7 holds a date no calendar has.
const char* const ITEMS =
    "Item,Room,Category,Purchase Date,Price,Serial No.,Notes\n"
    "Writing desk oak,Study,Furniture,2019-03-14,$450,,\n"
    "Camera,K\xC3\xBC" "che,Electronics,2021-11-02,$949.99,SN-4471,Bought at the flea market\n"
    "Kettle,K\xC3\xBC" "che,Appliances,2022-01-05,$30,,\n"
    "Dining chairs,Dining Room,Furniture,2018-06-30,\"$1,200\",,\n"
    "Lamp,Study,Lighting,,$40,,\n"
    "Mirror,Hall,Decor,2020-02-30,$120,,\n"
    "Rug,Hall,Decor,2017-09-01,$300,,\n";

PaneOptions program_in(const fs::path& dir) {
  PaneOptions o;
  o.name = "inv-find-e2e";
  o.dir = dir;
  o.command = "env TERM=xterm-256color INV_SAFETY_COPY=off " INV_BINARY " .";
  return o;
}

class FindE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(inv::test::first_start(program_in(folder_.path())));
    std::ofstream(folder_.path() / "items.csv") << ITEMS;
  }
  int import(const std::vector<std::string>& options, std::string* said) {
    std::vector<std::string> argv = {INV_BINARY, "--dir", folder_.path().string(), "import"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back((folder_.path() / "items.csv").string());
    return inv::test::run_command(argv, said);
  }
  std::string db(const std::string& sql) {
    return inv::test::stored_text(folder_.path() / "DATA" / "SET00001.db", sql);
  }
  // None before a list of the set was ever opened: no table yet.
  std::string items() {
    std::string n = db("SELECT count(*) FROM INVEN");
    return n.empty() ? "0" : n;
  }
  void step(TmuxPane& p, const std::vector<std::string>& keys, const std::string& then) {
    p.keys(keys);
    ASSERT_TRUE(p.wait_for(then)) << then << "\n" << p.screen();
  }
  // Clears the search line and types another search.
  void search(TmuxPane& p, const std::string& text) {
    for (int i = 0; i < 30; ++i) p.keys({"BSpace"});
    p.text(text);
  }
  inv::test::PaneFolder folder_;
};

TEST_F(FindE2E, ASpreadsheetIsRefusedWholeForLineSevenThenTakenAndFoundAsTyped) {
  std::string said;
  EXPECT_EQ(import({}, &said), 256) << said;  // exit status 1
  EXPECT_NE(said.find("  line 7: column 4 (Purchase Date): \"2020-02-30\""), std::string::npos) << said;
  EXPECT_NE(said.find("Nothing was imported"), std::string::npos) << said;
  EXPECT_EQ(items(), "0");
  ASSERT_EQ(import({"--skip-bad"}, &said), 0) << said;
  EXPECT_EQ(items(), "6");
  EXPECT_EQ(db("SELECT count(*) FROM INVEN WHERE DESCRIP_A = 'Mirror'"), "0");

  TmuxPane p(program_in(folder_.path()));
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  step(p, {"f", "f"}, "Find :");
  p.text("KUCHE");
  ASSERT_TRUE(p.wait_for("Location: K\xC3\xBC" "che")) << p.screen();  // Camera and Kettle
  EXPECT_NE(p.screen().find("Kettle"), std::string::npos) << p.screen();
  search(p, "sn-44");
  ASSERT_TRUE(p.wait_for("Serial No.: SN-4471")) << p.screen();
  search(p, "oak desk");
  ASSERT_TRUE(p.wait_for("Item: Writing desk oak")) << p.screen();
  search(p, "flea");
  ASSERT_TRUE(p.wait_for("Note: Bought at the flea market")) << p.screen();
  EXPECT_NE(p.screen().find("Item note"), std::string::npos) << p.screen();
  // Enter opens the note's item.
  step(p, {"Enter"}, "Inventory Item");
  EXPECT_NE(p.screen().find("Camera"), std::string::npos) << p.screen();
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("Note: Bought at the flea market")) << p.screen();
  std::this_thread::sleep_for(300ms);
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_gone("Find :")) << p.screen();
}

TEST_F(FindE2E, FilesImportShowsItsReportBeforeItStores) {
  TmuxPane p(program_in(folder_.path()));
  ASSERT_TRUE(p.wait_for("File: Sample")) << p.screen();
  step(p, {"f", "m"}, "File or folder:");
  p.text("items.csv");
  step(p, {"F2"}, "Refused rows:");
  EXPECT_NE(p.screen().find("line 7: column 4 (Purchase Date)"), std::string::npos) << p.screen();
  EXPECT_EQ(items(), "0") << "nothing stored while the report is read";
  p.keys({"Escape"});
  ASSERT_TRUE(p.wait_for("Import 6 records into inventory 1, leaving out 1 refused?")) << p.screen();
  step(p, {"Enter"}, "Imported: 6 items into inventory 1.");
  p.keys({"Enter"});
  ASSERT_TRUE(p.wait_gone("Imported:")) << p.screen();
  EXPECT_EQ(items(), "6");
}

}  // namespace
