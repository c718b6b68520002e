// An item entered in the real program under tmux with everything around it:
// a new location through its lookup, notes, two dated tasks sharing their
// note, a policy and a maker; then the business and the policy type renamed
// (the item's copies follow) and the item deleted (its tasks and notes go).
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_steps.h"

namespace {


class ItemsE2E : public inv::test::ProgramSteps {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
    start("inv-items-e2e", "env TERM=xterm-256color " INV_BINARY " .");
  }
};

TEST_F(ItemsE2E, AnItemWithItsLocationNotesTasksPolicyAndMakerFollowsRenamesAndGoesWithItsAttachments) {
  welcomed();
  // A type and a policy to choose from; each empty list starts an add.
  add_type("Lighting");
  step({"f", "p"}, "Items Insured");
  type("Home", {"F2"}, "Total Monthly Premiums");
  esc(2);

  // The item, a new location through the location lookup.
  start_item("Lamp", "Kitchen", "Lighting");
  // The maker: a new business through the business lookup.
  step({"M-m"}, "Business Information");
  type("Acme", {"F2"}, "Tag all");
  step({"Enter"}, "Maker   (4):Acme");
  step({"M-6"}, "Policy");
  p().text("Home");
  // Notes store the new item first.
  step({"M-n"}, "Notes: Lamp");
  type("Bought in 2020", {"F2"}, "Inventory Item");
  // Two dated tasks that share one note.
  step({"M-d"}, "During Entry");
  p().keys({"Tab"});
  type("Warranty ends", {"Enter", "Insert", "Tab"}, "Warranty ends");
  p().text("Service");
  step({"M-n"}, "Date Notes:");
  type("Keep the receipts", {"F2"}, "During Entry");
  p().keys({"Enter", "Up"});
  step({"M-n"}, "Keep the receipts");
  EXPECT_NE(p().screen().find("Warranty ends"), std::string::npos) << "the title shows the task it was opened from";
  step({"F7"}, "During Entry");
  esc();
  step({"F2"}, "Inventory List By Location");
  ASSERT_TRUE(p().wait_for("Kitchen          Lighting         Lamp")) << p().screen();
  EXPECT_EQ(db("SELECT count(*) FROM DATES WHERE INVID = 1"), "2");
  EXPECT_EQ(db("SELECT NOTES FROM NOTES WHERE FILE = 'DATES' AND SYSID = 1"), "Keep the receipts");
  EXPECT_EQ(db("SELECT NOTES FROM NOTES WHERE FILE = 'INVEN' AND SYSID = 1"), "Bought in 2020");
  EXPECT_EQ(db("SELECT MAKER || '/' || MAKID || '/' || INSUR || '/' || INS_SYSID FROM INVEN"), "Acme/1/Home/1");
  esc(3);

  // The business and the policy type renamed: the item's copies follow.
  step({"f", "b"}, "Businesses");
  step({"Enter"}, "Business Information");
  p().keys({"End"});
  type(" Group", {"F2"}, "Tag all");
  esc();
  step({"p"}, "Insurance List");
  step({"Enter"}, "Items Insured :        1");
  type("House", {"F2"}, "Total Monthly Premiums");
  esc(2);
  EXPECT_EQ(db("SELECT MAKER || '/' || INSUR FROM INVEN"), "Acme Group/House");
  step({"f", "i", "i"}, "Listing by Insurance Policy");
  type("House", {"F2"}, "Lamp");
  esc(4);

  // The item deleted: its tasks and notes go with it.
  step({"f", "i", "l"}, "Lamp");
  step({"Delete"}, "Press ENTER to DELETE");
  step({"Enter"}, "Adding a new record");
  step({"F7"}, "File: Sample");
  EXPECT_EQ(db("SELECT count(*) FROM INVEN"), "0");
  EXPECT_EQ(db("SELECT count(*) FROM DATES"), "0");
  EXPECT_EQ(db("SELECT count(*) FROM NOTES"), "0");
  esc(2);
}

}  // namespace
