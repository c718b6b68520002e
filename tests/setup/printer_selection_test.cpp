// Reports -> Select Printer: the list starts on the selected printer, a pick
// is stored in the configuration, and another copy writing it meanwhile is
// waited for or not, as the user says.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/records/invcfg.h"
#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/strings.h"
#include "setup/printers.h"
#include "setup/printers_fixture.h"

namespace inv::test {
namespace {

class PrinterSelection : public Printers {
 protected:
  void SetUp() override {
    add_printer("Dot matrix", 1);
    add_printer("Inkjet", 2);
    add_printer("Laser", 3);
    store_configuration(2);
  }
  bool run() { return h.run([] { setup::PRNTUN(); }); }
};

// The kit's busy box, as the program has it, after a short wait.
class BusyBox {
 public:
  BusyBox() {
    rt::RecordFile::set_busy_timeout(100);
    rt::RecordFile::set_busy_prompt(kit::BUSY);
  }
  ~BusyBox() {
    rt::RecordFile::set_busy_prompt({});
    rt::RecordFile::set_busy_timeout(5000);
  }
  BusyBox(const BusyBox&) = delete;
  BusyBox& operator=(const BusyBox&) = delete;
};

TEST_F(PrinterSelection, StartsOnTheSelectedPrinterAndStoresThePick) {
  data::INC.PRNID = 0;  // as read again from the file
  s().check([] {
    EXPECT_EQ(listed(1), "Inkjet");
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(Headless::bg(LIST_ROW, NAME_COL), 7);  // the bar
    EXPECT_NE(Headless::row_text(1).find("Select"), std::string::npos);
  });
  s().key(keys::DOWN).key(keys::ENTER);
  EXPECT_TRUE(run());
  EXPECT_EQ(data::INC.PRNID, 3);
  EXPECT_EQ(stored_selection(), 3);
  // Nothing else of the configuration changes.
  data::file::invcfg.get(1);
  EXPECT_EQ(data::INC.FILID, 1);
  EXPECT_EQ(data::INC.COLRNAME.clip(), "STANDARD");
  EXPECT_EQ(data::G.ACTION, 0);
}

TEST_F(PrinterSelection, LeavingWithoutAPickChangesNothing) {
  s().key(keys::UP).key(keys::ESC);
  EXPECT_TRUE(run());
  EXPECT_EQ(data::INC.PRNID, 2);
  EXPECT_EQ(stored_selection(), 2);
}

TEST_F(PrinterSelection, WithoutASelectedPrinterTheListStartsAtTheFirst) {
  store_configuration(0);
  s().check([] {
    EXPECT_EQ(listed(1), "Dot matrix");
    EXPECT_FALSE(marked(1) || marked(2) || marked(3));
  });
  s().key(keys::ENTER);
  EXPECT_TRUE(run());
  EXPECT_EQ(stored_selection(), 1);
}

TEST_F(PrinterSelection, ABusyConfigurationOffersRetryAndCancelKeepsTheSelectionStored) {
  BusyBox busy;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(data::file::invcfg.path().c_str(), &other), SQLITE_OK);
  bool asked = false;
  s().check([&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); });
  s().key(keys::DOWN).key(keys::ENTER);
  s().check([&] {
    asked = Headless::screen_has("Another copy of inv is writing") && Headless::screen_has("Enter=Retry  Esc=Cancel");
    EXPECT_TRUE(asked) << Headless::dump();
    EXPECT_FALSE(Headless::screen_has("Program Stop"));
  });
  s().key(keys::ESC);  // cancels
  EXPECT_TRUE(run());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(asked);
  // The program goes on with what the file holds.
  EXPECT_EQ(data::INC.PRNID, 2);
  EXPECT_EQ(stored_selection(), 2);
}

TEST_F(PrinterSelection, RetryStoresTheSelectionOnceTheOtherCopyIsDone) {
  BusyBox busy;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(data::file::invcfg.path().c_str(), &other), SQLITE_OK);
  s().check([&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); });
  s().key(keys::DOWN).key(keys::ENTER);
  s().check([&] {
    EXPECT_TRUE(Headless::screen_has("Another copy of inv is writing")) << Headless::dump();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  s().key(keys::ENTER);  // tries again
  EXPECT_TRUE(run());
  sqlite3_close(other);
  EXPECT_EQ(stored_selection(), 3);
}

}  // namespace
}  // namespace inv::test
