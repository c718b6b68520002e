// Fitting keeps the shape, never enlarges, and averages what it shrinks.
#include <gtest/gtest.h>

#include "platform/media/scale.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

TEST(Scale, FitSizeKeepsTheShape) {
  struct Case {
    int w, h;
    Box box, expected;
  } cases[] = {
      {4000, 3000, {800, 480}, {640, 480}},  // bound by the height
      {4000, 3000, {800, 800}, {800, 600}},  // bound by the width
      {3000, 4000, {800, 480}, {360, 480}},
      {100, 50, {800, 480}, {100, 50}},      // small pictures stay as they are
      {100, 50, {}, {100, 50}},              // an empty box is no limit
      {100, 50, {0, 40}, {100, 50}},
      {10000, 1, {100, 100}, {100, 1}},      // never below one pixel
      {1, 10000, {100, 100}, {1, 100}},
      {333, 333, {100, 100}, {100, 100}},
      {1001, 1000, {100, 100}, {100, 100}},  // 99.9 rounds to 100
  };
  for (const auto& c : cases) {
    const Box got = fit_size(c.w, c.h, c.box);
    EXPECT_EQ(got, c.expected) << c.w << "x" << c.h << " in " << c.box.width << "x" << c.box.height << " gave "
                               << got.width << "x" << got.height;
  }
}

TEST(Scale, AveragesTheAreaEachPixelCovers) {
  // Alternate black and white columns average to grey.
  Image stripes = Image::sized(64, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = stripes.row(y) + x * 4;
      p[0] = p[1] = p[2] = x % 2 ? 255 : 0;
      p[3] = 255;
    }
  const Image half = scale_to_fit(stripes, {32, 32});
  ASSERT_EQ(half.width, 32);
  ASSERT_EQ(half.height, 4);
  for (int x = 0; x < 32; ++x) EXPECT_NEAR(half.pixel(x, 2)[0], 128, 1);
  // A step of 2 2/3 pixels (64 -> 24): the first pixel covers black, white
  // and two thirds of black, 255 / (8/3) = 96; the row still averages grey.
  const Image odd = scale_to_fit(stripes, {24, 24});
  ASSERT_EQ(odd.width, 24);
  EXPECT_NEAR(odd.pixel(0, 1)[0], 96, 1);
  int sum = 0;
  for (int x = 0; x < odd.width; ++x) sum += odd.pixel(x, 1)[0];
  EXPECT_NEAR(sum / 24.0, 127.5, 1);
}

TEST(Scale, TransparentPixelsDoNotDarkenTheirNeighbours) {
  // Red beside transparent black: the average is red, half transparent.
  Image image = Image::sized(2, 1);
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 0, 0};
  std::copy(std::begin(pixels), std::end(pixels), image.rgba.begin());
  const Image one = scale_to_fit(image, {1, 1});
  ASSERT_EQ(one.width, 1);
  EXPECT_EQ(one.pixel(0, 0)[0], 255);
  EXPECT_EQ(one.pixel(0, 0)[1], 0);
  EXPECT_NEAR(one.pixel(0, 0)[3], 128, 1);
}

TEST(Scale, KeepsTheQuartersInPlace) {
  const Image small = scale_to_fit(test::quarters(300, 200), {30, 30});
  ASSERT_EQ(small.width, 30);
  ASSERT_EQ(small.height, 20);
  const Rgb expected[] = {test::RED, test::GREEN, test::BLUE, test::WHITE};
  for (int q = 0; q < 4; ++q) EXPECT_TRUE(test::near(test::quarter_colour(small, q), expected[q], 1));
}

}  // namespace
}  // namespace inv::media
