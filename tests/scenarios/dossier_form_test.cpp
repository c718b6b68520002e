// Reports › Insurance Dossier headless: what the form refuses, a dossier
// written and said so, and Esc while it is written leaving no file.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/records/inven.h"
#include "dossier/dossier_form.h"
#include "platform/runtime/keyboard/keys.h"
#include "scenarios/inventory_fixture.h"
#include "scenarios/passing_time.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;

// The form: Items on screen row 9, Of on 11, Photos on 14, Save as on 16.
class DossierForm : public InventorySet {
 protected:
  // Even numbers go to the Kitchen and odd ones to the Den, so each room holds 20 of the 40 boxes;
  // the counts expected below rest on this split.
  DossierForm() {
    add_rooms({"Kitchen", "Den"});
    add_types({"Misc"});
    for (int i = 0; i < 40; ++i) add_item({.description = "Box " + std::to_string(i), .room = i % 2 ? "Den" : "Kitchen"});
  }
  void run() { EXPECT_TRUE(h.run(dossier::DOSSF)) << Headless::dump(); }
  // From the Of field, the Save as field typed over, then F2.
  void save_as(const std::string& name) { s().keys({keys::DOWN, keys::DOWN}).text(name).key(keys::CTRL_ENTER); }
};

TEST_F(DossierForm, WhatCannotBeWrittenIsSaidAndTheFormStays) {
  struct Case {
    std::vector<int> choose;  // from the Items field
    std::string file;
    std::string said;
  };
  const Case cases[] = {
      {{keys::RIGHT}, "d.pdf", "Type the location of the items."},
      {{keys::RIGHT, keys::RIGHT}, "d.pdf", "Type the policy type of the items."},
      {{keys::RIGHT, keys::RIGHT, keys::RIGHT, keys::RIGHT}, "d.pdf",
       "Type the claim's description as the claim list shows it, or its"},
      {{}, "d.txt", "The dossier is a PDF: give a file name ending in .pdf."},
      {{}, "DATA/d.pdf", "DATA/d.pdf is one of the program's own files: give another name."},
  };
  // The form is run afresh for each case: Enter closes the message, Ctrl+Esc then leaves the form
  // that stayed open. The check may hold c by reference because run() plays the script before the
  // iteration ends.
  for (const Case& c : cases) {
    for (int k : c.choose) s().key(k);
    s().key(keys::DOWN);
    save_as(c.file);
    s().check([&c] { EXPECT_TRUE(Headless::screen_has(c.said)) << c.said << Headless::dump(); });
    s().key(keys::ENTER).key(keys::CTRL_ESC);
    run();
    EXPECT_FALSE(fs::exists("d.pdf"));
  }
}

TEST_F(DossierForm, ALocationsItemsAreWrittenAndTheFormSaysWhere) {
  // One step right on Items chooses a location, and the Of field below takes its name in small
  // letters: "den" stands for Den and its 20 items.
  s().key(keys::RIGHT).key(keys::DOWN).text("den");
  save_as("den.pdf");
  s().check([] {
    EXPECT_TRUE(Headless::screen_has("The dossier of 20 items (0 photos, 22 pages) is in den.pdf.")) << Headless::dump();
  });
  s().key(keys::ENTER);
  run();
  EXPECT_TRUE(fs::exists("den.pdf"));
}

TEST_F(DossierForm, EscWhileItIsWrittenLeavesNoFile) {
  PassingTime passing(h.clock(), "Items");
  rt::set_display(&passing);
  s().key(keys::DOWN);
  save_as("all.pdf");
  s().key(keys::ESC);
  s().pause(1).check([] { EXPECT_TRUE(Headless::screen_has("Stopped: no dossier was written.")) << Headless::dump(); });
  s().key(keys::ENTER).key(keys::CTRL_ESC);
  run();
  // The display must be put back before passing goes out of scope, and before the ASSERT below,
  // which returns from the test at once when it fails.
  rt::set_display(&h.display());
  ASSERT_FALSE(passing.seen.empty()) << "the progress is shown";
  // The number before " Items of 40 Written" is left out, so the test does not depend on how far
  // the writing got before Esc.
  EXPECT_NE(passing.seen.back().find(" Items of 40 Written"), std::string::npos) << passing.seen.back();
  EXPECT_FALSE(fs::exists("all.pdf"));
  // A partly written file may carry a longer name that starts with ".all.pdf", so the whole
  // directory is searched and not just one name.
  for (const auto& e : fs::directory_iterator(".")) EXPECT_FALSE(e.path().filename().string().starts_with(".all.pdf"));
}

}  // namespace
}  // namespace inv::test
