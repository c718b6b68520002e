// Set Up -> Edit Printers: the list with the selected printer's check mark,
// new printers numbered, and the copy of a printer.
#include <gtest/gtest.h>

#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/browse/browse_config.h"
#include "platform/kit/idle.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "setup/printers.h"
#include "setup/printers_fixture.h"

namespace inv::test {
namespace {

// The column where the button's text is read and where it is clicked.
constexpr int COPY_BUTTON_COL = 9;

class PrinterList : public Printers {
 protected:
  bool run() { return h.run([] { setup::PRNTU(); }); }
};

TEST_F(PrinterList, ShowsThePrintersByNameWithTheSelectedOneChecked) {
  add_printer("Laser", 1);
  add_printer("Dot matrix", 2);
  add_printer("Inkjet", 3);
  // The check mark follows the printer's number, not its place: number 3 is Inkjet, which stands
  // second by name.
  data::INC.PRNID = 3;
  s().check([] {
    EXPECT_EQ(Headless::text(4, 37, 7), "Printer");
    EXPECT_EQ(Headless::text(5, NAME_COL, 8), "Locate :");
    EXPECT_EQ(Headless::text(20, 31, 18), "CTRL+C=Copy Record");
    EXPECT_EQ(listed(1), "Dot matrix");
    EXPECT_EQ(listed(2), "Inkjet");
    EXPECT_EQ(listed(3), "Laser");
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    // A window of 20 rows by 27 columns: its frame from row 2 to 21, column 27 to 53.
    EXPECT_EQ(rt::screen().at(2, 27).ch, rt::cp437_cell(201));
    EXPECT_EQ(rt::screen().at(21, 53).ch, rt::cp437_cell(188));
    const std::string top = Headless::row_text(1);
    EXPECT_LT(top.find("Add"), top.find("Copy"));
    EXPECT_LT(top.find("Copy"), top.find("Edit"));
    EXPECT_LT(top.find("Edit"), top.find("Del"));
    EXPECT_LT(top.find("Del"), top.find("Done"));
    // This list only edits printers; choosing one for the reports is not offered here.
    EXPECT_EQ(top.find("Select"), std::string::npos);
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
}

TEST_F(PrinterList, TheLocatorTakesTwentyCharacters) {
  add_printer("Epson FX-80", 1);
  add_printer("HP LaserJet 4 Plus A", 2);
  add_printer("HP LaserJet 4 Plus B", 3);
  add_printer("Okidata", 4);
  // Only the twentieth character tells the two LaserJets apart.
  s().text("HP LaserJet 4 Plus B and more").pause(600);
  s().check([] {
    // The locator keeps the first twenty characters typed, up to and including the B, and drops "
    // and more".
    EXPECT_EQ(Headless::text(6, NAME_COL, 20), "HP LaserJet 4 Plus B");
    EXPECT_EQ(listed(1), "HP LaserJet 4 Plus B");
    EXPECT_EQ(Headless::bg(LIST_ROW, NAME_COL), 7);
  });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
}

TEST_F(PrinterList, TheFirstPrinterIsNumberOneAndTheNextOneMoreThanTheHighest) {
  // An empty list starts an add at once.
  s().text("Laser").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(listed(1), "Laser"); });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  // Stored between two runs, with a gap after number 1, so that the highest number and the count
  // of printers lead to different results.
  add_printer("Inkjet", 7);
  // Ins is needed now that the list is no longer empty. The new printer gets 7 + 1 = 8, not 3.
  s().key(keys::INS).text("Dot matrix").key(keys::CTRL_ENTER).key(keys::ESC);
  EXPECT_TRUE(run());
  const auto p = stored_printers();
  ASSERT_EQ(p.size(), 3u);
  // Printers come back in name order: Dot matrix, Inkjet, Laser.
  EXPECT_EQ(p[0].name, "Dot matrix");
  EXPECT_EQ(p[0].id, 8);
  EXPECT_EQ(p[2].name, "Laser");
  EXPECT_EQ(p[2].id, 1);
}

TEST_F(PrinterList, DeletingTheSelectedPrinterLeavesTheReportsWithNone) {
  add_printer("Dot matrix", 4);
  add_printer("Laser", 2);
  // The selection lives in the stored configuration and in the program's copy. Both are set, since
  // the delete has to clear both.
  store_configuration(2);
  data::INC.PRNID = 2;
  // Down reaches Laser, number 2, the selected printer; Enter confirms the delete.
  s().key(keys::DOWN).key(keys::DEL).key(keys::ENTER);
  // Checked while the list is still open: the selection is dropped with the delete, not on
  // leaving.
  s().check([] { EXPECT_EQ(data::INC.PRNID, 0) << "the program's copy forgets it too"; });
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  // Zero stands for no printer selected.
  EXPECT_EQ(stored_selection(), 0);
  // Another printer deleted leaves the selection alone.
  store_configuration(4);
  data::INC.PRNID = 4;
  add_printer("Inkjet", 5);
  s().key(keys::DEL).key(keys::ENTER).key(keys::ESC);  // Dot matrix is first: deleted, and it was selected
  EXPECT_TRUE(run());
  EXPECT_EQ(stored_selection(), 0);
  store_configuration(5);
  data::INC.PRNID = 5;
  add_printer("Amber", 6);
  // Amber sorts first, so the bar is already on it. Its number 6 is not the selected 5, and the
  // selection must stay.
  s().key(keys::DEL).key(keys::ENTER).key(keys::ESC);  // Amber
  EXPECT_TRUE(run());
  EXPECT_EQ(stored_selection(), 5);
}

TEST_F(PrinterList, ACopyStartsWithTheHighlightedPrintersCodesAndNeedsANameOfItsOwn) {
  add_printer("Dot matrix", 4, "027 064", "015", "012");
  add_printer("Laser", 2, "027 069", "027 038 107 050 083", "027 069");
  // Down puts the bar on Laser, so a copy that took the first printer's codes would show Dot
  // matrix's.
  s().key(keys::DOWN).key(keys::alt('C'));
  s().check([] {
    EXPECT_EQ(rt::clip(Headless::text(FORM_NAME_ROW, FIELD_COL, 20)), "Laser");
    EXPECT_EQ(rt::clip(Headless::text(CONDENSE_ROW, FIELD_COL, 66)), "027 038 107 050 083");
    EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
  });
  // The copied name is another printer's.
  s().key(keys::ENTER);
  s().check([this] {
    EXPECT_EQ(kit::message_line(), rt::centre("This key already exists", 30));
    EXPECT_GE(h.display().beeps(), 1);
  });
  // End keeps the copied name and lets the text be added to it; typing at once would replace the
  // name.
  s().key(keys::END).text(" copy").key(keys::CTRL_ENTER);
  s().check([] { EXPECT_EQ(listed(1), "Laser copy"); });  // the page starts at the new printer
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  const auto p = stored_printers();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2].name, "Laser copy");
  // One more than the highest number, 4, although the copied printer is number 2.
  EXPECT_EQ(p[2].id, 5);
  EXPECT_EQ(p[2].setup, "027 069");
  EXPECT_EQ(p[2].condense, "027 038 107 050 083");
  EXPECT_EQ(p[2].finish, "027 069");
  EXPECT_EQ(p[1].id, 2);  // the original is untouched
}

TEST_F(PrinterList, TheCopyButtonAndTheHintSendTheCopyKey) {
  add_printer("Laser", 1, "027 069");
  s().check([] { EXPECT_EQ(Headless::text(1, COPY_BUTTON_COL, 4), "Copy") << Headless::row_text(1); });
  // The second place lies inside the "CTRL+C=Copy Record" hint, which starts at column 31 of row
  // 20 and is 18 characters long.
  for (auto [row, col] : {std::pair{1, COPY_BUTTON_COL}, std::pair{20, 35}}) {
    s().click(row, col);
    s().check([] {
      EXPECT_EQ(kit::message_line(), rt::centre("Adding a new record", 30));
      EXPECT_EQ(rt::clip(Headless::text(SETUP_ROW, FIELD_COL, 66)), "027 069");
    });
    // Each copy is abandoned, which brings the list back for the next click and leaves the one
    // stored printer alone.
    s().key(keys::CTRL_ESC);
  }
  s().key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(stored_printers().size(), 1u);
}

}  // namespace
}  // namespace inv::test
