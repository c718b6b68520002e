// Every screen built so far has its page in the help window's text, which F1
// opens at the current procedure's page.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit/help_window_text.h"
#include "resources/resources.h"

namespace inv::shell {
namespace {

// Returns a copy of the embedded resource's text, or an empty string when no resource has that
// path; the test's first assertion catches that before any page is looked up.
std::string help_window_text() {
  for (const auto& r : resources::all())
    if (r.path == "ZUL.HLP") return std::string(r.data);
  return {};
}

TEST(HelpPages, EveryProcedureBuiltSoFarHasItsPage) {
  const std::string text = help_window_text();
  ASSERT_FALSE(text.empty());
  for (const char* page : {"Welcome", "Main", "LISTM", "INVM", "rptm", "SETUPM", "DOCM", "QUIT2DOS", "RmTu", "RmF",
                           "TyTu", "TyF", "SAAREDIR", "SAA2SCRN", "SAA_PJ", "SAA_CJ",
                           "FilTu", "FilF", "ColorLu", "YcmFe", "OwnerF",
                           "PRNTU", "PRNF", "InRmTu", "InTyTu", "INValTu", "InvInsTu", "InTyLu", "INVFF",
                           "PURCHASE", "DatTu", "DatF", "NTEF", "InsTu", "InsF", "InsLu", "ComTu", "ComF",
                           "ClaTu", "ClaF", "IteTu", "IteF", "ITEA_P", "ITER_PT", "AttTu", "AttAdd", "AttF",
                           "AttSave", "AttView", "DossF"}) {
    // A page that does not exist gives no value, and one that exists without text gives an empty
    // list, so the two are checked apart. The first missing page ends the test, since its lines
    // cannot be examined; an empty one is reported and the loop goes on.
    auto lines = kit::help_page_text(text, page);
    ASSERT_TRUE(lines.has_value()) << page;
    EXPECT_FALSE(lines->empty()) << page;
  }
}

}  // namespace
}  // namespace inv::shell
