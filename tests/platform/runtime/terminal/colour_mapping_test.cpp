/*
 * Checks how colours with six bits a channel become what a terminal can show, and how the colour
 * mode is picked. The functions are tested by value alone, with no terminal and no state between
 * calls.
 */
#include "platform/runtime/terminal/colour_mapping.h"

#include <gtest/gtest.h>

namespace inv::rt {
namespace {

TEST(ColourMapping, ScalesSixBitsToEight) {
  EXPECT_EQ(scale_to_8bit(0), 0);
  EXPECT_EQ(scale_to_8bit(63), 255);
  // 42 * 255 / 63 = 170, so both ends of the range map exactly.
  EXPECT_EQ(scale_to_8bit(42), 170);
  EXPECT_EQ(scale_to_8bit(21), 85);
}

TEST(ColourMapping, NearestOf256UsesCubeAndGreyRamp) {
  // The colour cube starts at 16 and red counts in steps of 36: 16 + 5 * 36 = 196. Black gives 16
  // rather than 0, which users often redefine.
  EXPECT_EQ(nearest_256({63, 0, 0}), 196);
  EXPECT_EQ(nearest_256({0, 0, 0}), 16);
  EXPECT_EQ(nearest_256({63, 63, 63}), 231);
  EXPECT_EQ(nearest_256({21, 21, 21}), 240);  // grey 88 beats cube 95
  EXPECT_EQ(nearest_256({0, 42, 42}), 37);    // cyan: 0, 175, 175
}

TEST(ColourMapping, StandardColoursMapToTheirAnsiColours) {
  const Palette& p = standard_palette();
  // PC order blue, green, cyan, red... against ANSI red, green, yellow, blue...
  const int ansi_of_pc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(nearest_ansi(p[i]), ansi_of_pc[i]) << i;
  // With 8 colours the bright half folds onto the normal one: bright white 15 becomes 7, bright
  // blue 12 becomes 4.
  EXPECT_EQ(nearest_ansi(p[15], 8), 7);
  EXPECT_EQ(nearest_ansi(p[9], 8), 4);
}

TEST(ColourMapping, ChoosesTheBestModeTheTerminalOffers) {
  // Direct colour first: the user's palette is left alone where it can be.
  EXPECT_EQ(choose_colour_mode(true, 256, "truecolor"), ColourMode::Direct);
  EXPECT_EQ(choose_colour_mode(false, 256, "truecolor"), ColourMode::Direct);
  EXPECT_EQ(choose_colour_mode(false, 8, "24bit"), ColourMode::Direct);
  EXPECT_EQ(choose_colour_mode(true, 256, ""), ColourMode::Palette);
  EXPECT_EQ(choose_colour_mode(false, 256, ""), ColourMode::Indexed256);
  // "yes" is not a word that stands for direct colour, so the number of colours decides.
  EXPECT_EQ(choose_colour_mode(false, 16, "yes"), ColourMode::Ansi16);
  EXPECT_EQ(choose_colour_mode(false, 8, ""), ColourMode::Ansi8);
  EXPECT_EQ(choose_colour_mode(true, 0, ""), ColourMode::Mono) << "no colours at all";
}

TEST(ColourMapping, ModesByName) {
  EXPECT_EQ(colour_mode_named("direct"), ColourMode::Direct);
  EXPECT_EQ(colour_mode_named("palette"), ColourMode::Palette);
  EXPECT_EQ(colour_mode_named("256"), ColourMode::Indexed256);
  EXPECT_EQ(colour_mode_named("16"), ColourMode::Ansi16);
  EXPECT_EQ(colour_mode_named("8"), ColourMode::Ansi8);
  EXPECT_EQ(colour_mode_named("mono"), ColourMode::Mono);
  // This word is understood by choose_colour_mode, but it is not the name of a mode.
  EXPECT_FALSE(colour_mode_named("truecolor"));
  EXPECT_FALSE(colour_mode_named(""));
}

}  // namespace
}  // namespace inv::rt
