/*
 * Checks the colour sets, the mapping to monochrome, single palette entries and the file the sets
 * are kept in. LPMCOLOR looks a set up by name in that file and puts its palette on the screen.
 * The monochrome switch and the record buffer YCM are shared state, so a test that changes them
 * affects what runs after it.
 */
#include <gtest/gtest.h>

#include "platform/kit/colour_sets.h"
#include "platform/kit/colours.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/screen/screen.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;
using test::TempDir;

TEST(ColourSets, DefaultSetsAreComplete) {
  const auto& sets = default_colour_sets();
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0].name, "STANDARD");
  EXPECT_EQ(sets[1].name, "USER1");
  EXPECT_EQ(sets[2].name, "USER2");
  EXPECT_EQ(sets[3].name, "USER3");
  EXPECT_EQ(sets[0].palette, rt::standard_palette());
}

TEST(ColourSets, DamagedSetsAreLeftOut) {
  // GOOD has all 16 entries, the last being 15 1 2. SHORT has only one, and BAD has 64 in entry 5,
  // one above the highest value of 63, so both are dropped whole.
  std::string text = "# note\nset GOOD\n";
  for (int i = 0; i < 16; ++i) text += std::to_string(i) + " 1 2\n";
  text += "set SHORT\n1 2 3\nset BAD\n";
  for (int i = 0; i < 16; ++i) text += i == 5 ? "64 0 0\n" : "1 1 1\n";
  auto sets = parse_colour_sets(text);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "GOOD");
  EXPECT_EQ(sets[0].palette[15], (rt::Rgb{15, 1, 2}));
}

TEST(ColourMap, MonochromeKeepsPairsReadableAndApart) {
  set_monochrome(true);
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      rt::Attr a = colour(fg, bg);
      bool grey_scale = (rt::attr_fg(a) == 0 || rt::attr_fg(a) == 7 || rt::attr_fg(a) == 15) &&
                        (rt::attr_bg(a) == 0 || rt::attr_bg(a) == 7);
      EXPECT_TRUE(grey_scale) << fg << " on " << bg;
      // A pair with equal colours hides its text to begin with, so only differing pairs have to
      // stay readable.
      if (fg != bg) {
        EXPECT_NE(rt::attr_fg(a), rt::attr_bg(a)) << fg << " on " << bg;
      }
    }
  }
  EXPECT_NE(colour(14, 2), colour(14, 7)) << "a current menu item differs from the others";
  EXPECT_TRUE(rt::attr_blink(colour(20, 1)));
  // The switch outlives this test, so it is set back before the colours are compared again.
  set_monochrome(false);
  EXPECT_EQ(colour(14, 2), rt::make_attr(14, 2));
}

TEST(Palette, SetpalSetsOneEntryWithinRange) {
  Headless h;
  // Values are brought into 0 to 63: 70 becomes 63 and -5 becomes 0. Entry 16 is past the last
  // one, 15, and must not wrap round to entry 0.
  SETPAL(3, 10, 70, -5);
  EXPECT_EQ(rt::screen().palette()[3], (rt::Rgb{10, 63, 0}));
  SETPAL(16, 1, 1, 1);
  EXPECT_EQ(rt::screen().palette()[0], rt::standard_palette()[0]);
}

class ColourFile : public ::testing::Test {
 protected:
  void SetUp() override { INIT_ZUV(); }
  void TearDown() override { PROGEXIT(); }
  // Built before SetUp runs and destroyed after TearDown, so the colour file starts out missing in
  // each test.
  TempDir dir;
  Headless h;
};

TEST_F(ColourFile, MissingFileIsWrittenFromTheDefaultSets) {
  rt::RecordFile& f = colour_file();
  f.open();
  ASSERT_EQ(f.error(), 0) << f.error_text();
  EXPECT_EQ(f.records(), 4);
  f.close();
}

TEST_F(ColourFile, LpmcolorAppliesAKnownSetAndDosGivesTheStandardColours) {
  LPMCOLOR(2, "user2");
  EXPECT_EQ(rt::screen().palette(), default_colour_sets()[2].palette) << "names ignore case";
  LPMCOLOR(2, "DOS");
  EXPECT_EQ(rt::screen().palette(), rt::standard_palette());
  EXPECT_FALSE(colour_file().is_open()) << "closed again";
}

TEST_F(ColourFile, LpmcolorReadsTheStoredValuesAndKeepsTheSharedBuffer) {
  rt::RecordFile& f = colour_file();
  f.open();
  // The name in the buffer is the key that get() looks up. The changed entry is written back, and
  // the buffer then gets another name so that LPMCOLOR's own reading of USER3 would show if it
  // were left there.
  YCM.SETNAME = "USER3";
  f.get(ColourSetRecord::K_SET);
  ASSERT_EQ(f.error(), 0);
  YCM.G_COLOR[1] = {1, 2, 3};
  f.put();
  ASSERT_EQ(f.error(), 0);
  YCM.SETNAME = "EDITED";
  LPMCOLOR(2, "USER3");
  EXPECT_EQ(rt::screen().palette()[1], (rt::Rgb{1, 2, 3}));
  EXPECT_EQ(YCM.SETNAME.clip(), "EDITED") << "the colour form's buffer is kept";
  EXPECT_TRUE(f.is_open()) << "a file open before stays open";
  f.close();
}

}  // namespace
}  // namespace inv::kit
