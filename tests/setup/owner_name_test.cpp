// "Owner Name": the name at the head of every report, entered, changed,
// blanked or left as it was.
#include <gtest/gtest.h>

#include "data/records/invcfg.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/strings.h"
#include "setup/owner_name.h"
#include "setup/setup_fixture.h"

namespace inv::test {
namespace {

class OwnerName : public SetupScreens {
 protected:
  bool run_form() { return run([] { setup::OWNERF(); }); }
  // Only queues keys: Home, then one Del for each of up to 38 characters. Starting at Home
  // matters, since Del removes to the right of the cursor.
  void clear_field() {
    s().key(keys::HOME);
    for (int i = 0; i < 38; ++i) s().key(keys::DEL);
  }
};

// Runs the form twice in one test, so the second run shows what the first one stored and then
// blanks it. The set number and the colour set are compared too, because they share the record
// with the name.
TEST_F(OwnerName, ATypedNameIsStoredAndShownTheNextTime) {
  s().check([] {
    EXPECT_NE(Headless::dump().find("Printed at the head of every report:"), std::string::npos) << Headless::dump();
  });
  s().text("Ada Lovelace & Co.").key(keys::ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_configuration().NAME.clip(), "Ada Lovelace & Co.");
  EXPECT_EQ(data::INC.NAME.clip(), "Ada Lovelace & Co.");
  EXPECT_EQ(stored_configuration().FILID, 1) << "the other settings stay";
  EXPECT_EQ(stored_configuration().COLRNAME.clip(), "STANDARD");

  s().check([] { EXPECT_NE(Headless::dump().find("Ada Lovelace & Co."), std::string::npos) << Headless::dump(); });
  clear_field();
  // Stores from within the empty field; an empty name must not be refused or replaced by the old
  // one.
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_configuration().NAME.clip(), "") << "a blank name is allowed";
}

class LeavingTheOwnerName : public OwnerName, public ::testing::WithParamInterface<std::vector<int>> {};

// The first run stores "Before" so that there is a name to keep. The second types "After" and
// leaves; neither the file nor the record in memory may take it.
TEST_P(LeavingTheOwnerName, KeepsTheStoredName) {
  s().text("Before").key(keys::ENTER);
  EXPECT_TRUE(run_form());
  s().text("After");
  for (int k : GetParam()) s().key(k);
  EXPECT_TRUE(run_form());
  EXPECT_TRUE(s().done());
  EXPECT_EQ(stored_configuration().NAME.clip(), "Before");
  EXPECT_EQ(data::INC.NAME.clip(), "Before");
}

// Esc needs to be pressed twice, once for the typed text and once to leave the form. Ctrl-Esc and
// Up leave at the first press.
INSTANTIATE_TEST_SUITE_P(Keys, LeavingTheOwnerName,
                         ::testing::Values(std::vector<int>{keys::ESC, keys::ESC}, std::vector<int>{keys::CTRL_ESC},
                                           std::vector<int>{keys::UP}));

}  // namespace
}  // namespace inv::test
