/*
 * Runs real child programs through LPMRUN and checks the exit status it returns and that text,
 * colours and palette are as before.
 */
#include <gtest/gtest.h>

#include "platform/kit/colours.h"
#include "platform/kit/programs.h"
#include "platform/runtime/screen/screen.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;
using test::TempDir;

TEST(Programs, LpmrunGivesTheExitStatusAndTheScreenBack) {
  TempDir dir;
  Headless h;
  rt::screen().put(10, 5, "still here", rt::make_attr(14, 1));
  // Changes a palette entry first, so that coming back with a default palette would be noticed.
  SETPAL(1, 5, 6, 7);
  const rt::Palette before = rt::screen().palette();
  EXPECT_EQ(LPMRUN({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(LPMRUN({"true"}), 0);
  EXPECT_EQ(Headless::text(10, 5, 10), "still here");
  EXPECT_EQ(Headless::attr(10, 5), rt::make_attr(14, 1));
  EXPECT_EQ(rt::screen().palette(), before);
  // With no command there is nothing to run, and the result is -1.
  EXPECT_EQ(LPMRUN({}), -1);
}

}  // namespace
}  // namespace inv::kit
