/*
 * Converts palette colours into what a terminal can show and chooses the way to do it. The
 * nearest-colour searches scale to 8 bits and compare weighted squared distances, with no square
 * root since only their order matters. The functions keep no state, so results depend on the
 * arguments alone.
 */
#include "platform/runtime/terminal/colour_mapping.h"

#include <array>
#include <cstdlib>

namespace inv::rt {

namespace {

constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

struct Rgb8 {
  int r, g, b;
};

// Perceived difference, weighted for the eye's greater sense of green.
int distance(Rgb8 a, Rgb8 b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

Rgb8 to_8bit(Rgb c) { return {scale_to_8bit(c.r), scale_to_8bit(c.g), scale_to_8bit(c.b)}; }

// On a tie the lower level stays: 115 is 20 from both 95 and 135 and gives index 1.
int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(CUBE_LEVELS[i] - v) < std::abs(CUBE_LEVELS[best] - v)) best = i;
  return best;
}

// The PC's standard colours, in ANSI order, as the standard 16 colours look.
constexpr std::array<Rgb, 16> ANSI = {{{0, 0, 0},    {42, 0, 0},   {0, 42, 0},   {42, 21, 0},
                                      {0, 0, 42},   {42, 0, 42},  {0, 42, 42},  {42, 42, 42},
                                      {21, 21, 21}, {63, 21, 21}, {21, 63, 21}, {63, 63, 21},
                                      {21, 21, 63}, {63, 21, 63}, {21, 63, 63}, {63, 63, 63}}};

}  // namespace

uint8_t scale_to_8bit(uint8_t v) {
  if (v > 63) v = 63;
  // Adding 31, about half the divisor, rounds to the nearest: 12 gives 49, where plain division
  // would give 48. 63 gives exactly 255.
  return static_cast<uint8_t>((v * 255 + 31) / 63);
}

int nearest_256(Rgb rgb) {
  Rgb8 c = to_8bit(rgb);
  int ri = nearest_level(c.r), gi = nearest_level(c.g), bi = nearest_level(c.b);
  int cube = 16 + 36 * ri + 6 * gi + bi;
  int cube_distance = distance(c, {CUBE_LEVELS[ri], CUBE_LEVELS[gi], CUBE_LEVELS[bi]});
  int grey = (c.r + c.g + c.b) / 3;
  // The ramp has 24 greys, 8 to 238 in steps of 10, and subtracting 3 picks the nearest. For (42,
  // 42, 42), scaled to 170, this is step 16, level 168; it beats the cube's 175, so the result is
  // 248.
  int gi_ramp = grey < 8 ? 0 : grey > 238 ? 23 : (grey - 3) / 10;
  int level = 8 + 10 * gi_ramp;
  int grey_distance = distance(c, {level, level, level});
  // A tie goes to the cube, so black is 16.
  return grey_distance < cube_distance ? 232 + gi_ramp : cube;
}

int nearest_ansi(Rgb rgb, int limit) {
  Rgb8 c = to_8bit(rgb);
  int best = 0, best_distance = distance(c, to_8bit(ANSI[0]));
  // Both bounds apply, so a limit above 16 cannot run past the table. Equal distances keep the
  // lower index.
  for (int i = 1; i < limit && i < 16; ++i) {
    int d = distance(c, to_8bit(ANSI[i]));
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

}  // namespace inv::rt

namespace inv::rt {

ColourMode choose_colour_mode(bool can_change, int colours, std::string_view colorterm) {
  // Tested before the colour count, so it wins even when that count is 0.
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourMode::Direct;
  if (colours <= 0) return ColourMode::Mono;
  if (can_change) return ColourMode::Palette;
  if (colours >= 256) return ColourMode::Indexed256;
  if (colours >= 16) return ColourMode::Ansi16;
  return ColourMode::Ansi8;
}

std::optional<ColourMode> colour_mode_named(std::string_view name) {
  if (name == "direct") return ColourMode::Direct;
  if (name == "palette") return ColourMode::Palette;
  if (name == "256") return ColourMode::Indexed256;
  if (name == "16") return ColourMode::Ansi16;
  if (name == "8") return ColourMode::Ansi8;
  if (name == "mono") return ColourMode::Mono;
  return std::nullopt;
}

// The weights add up to 10, which keeps the result within 0 to 63: (63, 63, 21) gives 588 / 10 =
// 58.
int brightness(Rgb c) { return (3 * c.r + 6 * c.g + c.b) / 10; }

}  // namespace inv::rt
