// Two real programs under tmux on one folder (on the test server, on one
// inventory there): items added in both at once get numbers of their own,
// one item changed in both keeps both changes once the second is told, a
// list shows the other's change, Select File and Esc leave each copy in its
// own inventory, and the inventory one copy works in cannot be deleted by
// the other.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace {

using namespace std::chrono_literals;
using inv::test::TmuxPane;

class TwoCopiesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(inv::test::first_start(program("inv-two-copies-first")));
    a_ = std::make_unique<TmuxPane>(program("inv-two-copies-a"));
    b_ = std::make_unique<TmuxPane>(program("inv-two-copies-b"));
    ASSERT_TRUE(a_->wait_for("File: Sample")) << a_->screen();
    ASSERT_TRUE(b_->wait_for("File: Sample")) << b_->screen();
  }
  inv::test::PaneOptions program(const std::string& name) {
    inv::test::PaneOptions o;
    o.name = name;
    o.command = "env TERM=xterm-256color " INV_BINARY " .";
    o.dir = folder_.path();
    return o;
  }
  // Keys, then the text that says they were taken.
  static void step(TmuxPane& p, const std::vector<std::string>& keys, const std::string& then) {
    p.keys(keys);
    ASSERT_TRUE(p.wait_for(then)) << then << "\n" << p.screen();
  }
  static void type(TmuxPane& p, const std::string& text, const std::vector<std::string>& keys,
                   const std::string& then) {
    p.text(text);
    step(p, keys, then);
  }
  // Esc alone: a key right after it would make an Alt key of it.
  static void esc(TmuxPane& p, int times = 1) {
    for (int i = 0; i < times; ++i) {
      p.keys({"Escape"});
      std::this_thread::sleep_for(300ms);
    }
  }
  std::string set1(const std::string& sql) {
    return inv::test::stored_text(folder_.path() / "DATA" / "SET00001.db", sql);
  }
  std::string shared(const std::string& sql) {
    return inv::test::stored_text(folder_.path() / "DATA" / "SHARED.db", sql);
  }

  inv::test::PaneFolder folder_;
  std::unique_ptr<TmuxPane> a_, b_;
};

TEST_F(TwoCopiesE2E, AddsChangesListsAndInventoriesOfTwoProgramsOnOneFolder) {
  TmuxPane& a = *a_;
  TmuxPane& b = *b_;
  // A location and a type, from the first copy (each empty list starts an add).
  step(a, {"s", "l"}, "Locations:");
  type(a, "Attic", {"Enter"}, "Attic");
  esc(a, 2);
  step(a, {"s", "t"}, "Types");
  type(a, "Misc", {"Enter"}, "Misc");
  esc(a, 2);

  // Both open the empty item list, which starts an add in each.
  for (TmuxPane* p : {&a, &b}) step(*p, {"f", "i", "l"}, "Inventory Item");
  for (auto [p, name] : {std::pair{&a, "Lamp A"}, {&b, "Lamp B"}}) {
    p->text(name);
    p->keys({"Tab"});
    p->text("Attic");
    p->keys({"Tab"});
    p->text("Misc");
  }
  step(a, {"F2"}, "Inventory List By Location");
  step(b, {"F2"}, "Inventory List By Location");
  EXPECT_EQ(b.screen().find("This key already exists"), std::string::npos) << b.screen();
  EXPECT_EQ(set1("SELECT count(*) FROM \"INVEN\""), "2");
  EXPECT_EQ(set1("SELECT \"DESCRIP_A\" FROM \"INVEN\" WHERE \"INVID\" = 1"), "Lamp A");
  EXPECT_EQ(set1("SELECT \"DESCRIP_A\" FROM \"INVEN\" WHERE \"INVID\" = 2"), "Lamp B");
  // The first copy's list shows the second's item without a key.
  ASSERT_TRUE(a.wait_for("Lamp B")) << a.screen();

  // Both change Lamp A (the second copy's list begins at the item it added):
  // the serial number in one, the model in the other.
  step(b, {"C-PageUp"}, "Lamp A");
  step(a, {"Enter"}, "Inventory Item");
  step(b, {"Enter"}, "Inventory Item");
  a.keys({"M-4", "Tab"});
  a.text("S-1");
  b.keys({"M-4", "Tab", "Tab"});
  b.text("M-1");
  step(a, {"F2"}, "Inventory List By Location");
  step(b, {"F2"}, "This record was changed by another user");
  step(b, {"Enter"}, "S-1");
  step(b, {"F2"}, "Inventory List By Location");
  EXPECT_EQ(set1("SELECT \"SERIAL\" || ' ' || \"MODEL\" FROM \"INVEN\" WHERE \"INVID\" = 1"), "S-1 M-1");
  esc(a, 3);
  esc(b, 3);

  // The second copy adds an inventory and selects it; the first looks at
  // the list and leaves it: it stays in its own.
  step(b, {"f", "s"}, "Inventory Files");
  step(b, {"Insert"}, "Inventory Files");
  type(b, "Cottage", {"Enter"}, "Cottage");
  step(b, {"Enter"}, "File: Cottage");
  esc(b);
  step(a, {"f", "s"}, "Inventory Files");
  esc(a);
  ASSERT_TRUE(a.wait_for("File: Sample")) << a.screen();
  EXPECT_EQ(shared("SELECT \"FILID\" FROM \"invcfg\""), "2") << "the next start opens the inventory selected last";

  // Cottage is the second copy's: the first cannot delete it.
  step(a, {"s"}, "Inventory Files");
  step(a, {"Up", "Delete"}, "Press ENTER to DELETE");
  step(a, {"Enter"}, "Delete all Cottage files");
  step(a, {"Enter"}, "DELETED FILES");
  step(a, {"Enter"}, "This inventory is open in another copy of inv.");
  a.keys({"Enter"});
  ASSERT_TRUE(a.wait_gone("This inventory is open")) << a.screen();
  EXPECT_EQ(shared("SELECT count(*) FROM \"FIL\" WHERE \"NAME\" = 'Cottage'"), "1");
  esc(a, 2);
  for (TmuxPane* p : {&a, &b}) {
    esc(*p);
    ASSERT_TRUE(p->wait_for("Press Any Key to Exit")) << p->screen();
    p->keys({"Enter"});
    ASSERT_TRUE(p->wait_gone("Press Any Key to Exit")) << p->screen();
  }
  std::string report;
  EXPECT_EQ(inv::test::run_command({INV_BINARY, "--dir", folder_.path().string(), "check"}, &report), 0) << report;
  // On the server the folder keeps no inventory of its own.
  EXPECT_EQ(std::filesystem::exists(folder_.path() / "DATA" / "SET00001.db"), !inv::test::on_test_server());
}

}  // namespace
