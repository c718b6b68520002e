#include "platform/kit/rebuild_progress_line.h"

#include <gtest/gtest.h>

#include "platform/runtime/records/rebuild_progress.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;

// The record service's own work at open shows at row 1 from column 41 and
// gives the cells back when it ends.
TEST(RebuildProgressLine, ShowsTheStepAndHowFarThenGivesTheCellsBack) {
  Headless h;
  std::string before, during, renamed, after;
  EXPECT_TRUE(h.run([&] {
    before = Headless::row_text(1);
    show_rebuilds_on_screen();
    rt::report_rebuild("Making keys of INVEN", 4096, 1000000);
    during = Headless::row_text(1);
    rt::report_rebuild("Building INVEN.BY_TYPE", 1, 5);
    renamed = Headless::row_text(1);
    rt::end_rebuild();
    after = Headless::row_text(1);
    rt::set_rebuild_progress({});
  }));
  auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
  EXPECT_EQ(trimmed(during.substr(40)), "Making keys of INVEN: 4096 of 1000000") << during;
  EXPECT_EQ(trimmed(during.substr(0, 40)), trimmed(before.substr(0, 40)));
  EXPECT_EQ(trimmed(renamed.substr(40)), "Building INVEN.BY_TYPE: 1 of 5") << renamed;
  EXPECT_EQ(trimmed(after), trimmed(before));
}

}  // namespace
}  // namespace inv::kit
