// The real program in tmux over the fixture inventory: a new claim on the
// Homeowners policy, "Add items", two of its lines tagged and removed, the
// claim printed with Ctrl+P to a disk file that is the expected report.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "reports/golden_notation.h"
#include "reports/report_fixture.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ClaimE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    PaneOptions o;
    o.name = "inv-claim-e2e";
    o.command = "cd '" + fs::current_path().string() + "' && env TERM=xterm-256color " INV_BINARY " .";
    pane_ = std::make_unique<TmuxPane>(o);
  }
  TmuxPane& p() { return *pane_; }
  void step(const std::vector<std::string>& keys, const std::string& then) {
    p().keys(keys);
    ASSERT_TRUE(p().wait_for(then)) << then << "\n" << p().screen();
  }
  void type(const std::string& text, const std::vector<std::string>& keys, const std::string& then) {
    p().text(text);
    step(keys, then);
  }
  // Esc alone: a key right after it would make an Alt key of it.
  void esc() {
    p().keys({"Escape"});
    std::this_thread::sleep_for(300ms);
  }
  std::string db(const std::string& sql) { return stored_text(fs::current_path() / "DATA" / "SET00001.db", sql); }

  ReportFixture fixture_;  // the inventory in a folder of its own, the program's working directory
  std::unique_ptr<TmuxPane> pane_;
};

TEST_F(ClaimE2E, ANewClaimWithAddedItemsTaggedAndRemovedPrintsToADiskFileAsExpected) {
  ASSERT_TRUE(p().wait_for("File: ")) << p().screen();
  step({"f", "c"}, "Kitchen fire");
  // A new claim: its policy first.
  step({"Insert"}, "Jewelry Rider");
  step({"Enter"}, "Itemized Claim List");
  ASSERT_TRUE(p().wait_for("HO-1234567")) << p().screen();
  type("Storm damage", {"Enter"}, "Storm damage");
  type("12/15/26", {"Enter"}, "12/15/26");
  type("10", {"Enter"}, "Overhead :10.0");
  type("5", {"Enter"}, "Tax Rate : 5.0");
  // Stored: its empty lines open the item lookup at once; leaving it keeps the lines.
  type("10", {"Enter"}, "Inventory List By Type");
  esc();
  ASSERT_TRUE(p().wait_for("0 Items")) << p().screen();
  step({"M-a"}, "3 Items");
  ASSERT_TRUE(p().wait_for("Mower trade-in credit")) << p().screen();
  // The mower credit (first) and the table saw (third) tagged, then removed.
  p().keys({"KP+", "Down"});
  step({"KP+"}, "\u221a Table saw");
  step({"M-r"}, "1 Items");
  ASSERT_TRUE(p().wait_gone("Table saw")) << p().screen();

  step({"C-p"}, "Direct the report output to:");
  step({"d"}, "Filename:");
  p().text("storm claim.txt");
  p().keys({"F2"});
  const fs::path copy = fs::current_path() / "storm claim.txt";
  for (int i = 0; i < 100 && !fs::exists(copy); ++i) std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(300ms);
  esc();
  ASSERT_TRUE(p().wait_for("Direct the report output to:")) << p().screen();
  esc();
  ASSERT_TRUE(p().wait_gone("Direct the report output to:")) << p().screen();
  ASSERT_TRUE(fs::exists(copy)) << p().screen();
  EXPECT_EQ(file_bytes(copy), read_golden(golden_path("iter_added_items.gold")));

  // The claim and its one line as stored; the removed lines are gone.
  EXPECT_EQ(db("SELECT group_concat(INVID || ':' || AMOUNT || ':' || TASK) FROM ITEMLIST WHERE CLAID = 3"),
            "3:1875.25:Replace");
  EXPECT_EQ(db("SELECT count(*) FROM ITEMLIST"), "4");
  EXPECT_EQ(db("SELECT DESCRIPA || DESCRIPB || ' ' || INSID FROM CLAIMS WHERE CLAID = 3"), "Storm damage 1");
  // Leaving the lines closes the claim form: the list holds the new claim.
  esc();
  ASSERT_TRUE(p().wait_for("12/15/26 Homeowners")) << p().screen();
}

}  // namespace
}  // namespace inv::test
