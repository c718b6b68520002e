// Files › Import as the user drives it: a file named in the form, the
// report of what was found in the viewer before anything is stored, then
// the question; the answer decides.
#include <gtest/gtest.h>

#include <fstream>

#include "importer/import_form.h"
#include "platform/runtime/keyboard/keys.h"
#include "scenarios/inventory_fixture.h"
#include "scenarios/shell_program.h"

namespace inv::test {
namespace {

const char* const ITEMS =
    "Item,Room,Category,Purchase Date,Price\n"
    "Kettle,Kitchen,Misc,2024-01-05,$30\n"
    "Toaster,Kitchen,Misc,2024-02-30,$25\n"  // line 3: no 30 February
    "Radio,Den,Electronics,3/1/2023,$80\n";

class ImportForm : public InventorySet {
 protected:
  ImportForm() {
    add_rooms({"Kitchen"});
    add_types({"Misc"});
    std::ofstream("items.csv") << ITEMS;
  }
};

TEST_F(ImportForm, TheReportIsShownBeforeTheQuestionAndYesStoresTheRowsTaken) {
  bool report_shown = false, refused_shown = false;
  std::string question, told;
  s().text("items.csv").key(keys::CTRL_ENTER);
  s().check([&] {
        report_shown = screen_has("items.csv: a spreadsheet of items, into inventory 1.");
        refused_shown = screen_has("line 3: column 4 (Purchase Date): \"2024-02-30\"");
      })
      .key(keys::ESC)  // the viewer
      .check([&] { question = find_on_screen("Import 2 records").first ? "asked" : Headless::dump(); })
      .key(keys::ENTER)
      .check([&] { told = find_on_screen("Imported: 2 items into inventory 1.").first ? "told" : Headless::dump(); })
      .key(keys::ENTER);
  EXPECT_TRUE(h.run(importer::IMPORTF));
  EXPECT_TRUE(report_shown);
  EXPECT_TRUE(refused_shown);
  EXPECT_EQ(question, "asked");
  EXPECT_EQ(told, "told");
  EXPECT_EQ(count("INVEN"), 2);
  EXPECT_EQ(count("ROOM"), 2) << "Den was made";
}

TEST_F(ImportForm, NoStoresNothingAndAMissingFileIsNamed) {
  std::string missing;
  s().text("items.csv").key(keys::CTRL_ENTER).key(keys::ESC).key(keys::ESC);  // viewer, then no
  EXPECT_TRUE(h.run(importer::IMPORTF));
  EXPECT_EQ(count("INVEN"), 0);
  EXPECT_EQ(count("ROOM"), 1);
  s().text("nowhere.csv").key(keys::CTRL_ENTER).check([&] {
    missing = find_on_screen("There is no file or folder nowhere.csv").first ? "named" : Headless::dump();
  }).key(keys::ENTER);
  EXPECT_TRUE(h.run(importer::IMPORTF));
  EXPECT_EQ(missing, "named");
}

}  // namespace
}  // namespace inv::test
