// Photos come upright whatever EXIF orientation they were stored with.
#include <gtest/gtest.h>

#include "platform/media/jpeg_decoder.h"
#include "platform/media/jpeg_layout.h"
#include "platform/media/orientation.h"
#include "platform/media/png_decoder.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::BLUE;
using test::GREEN;
using test::RED;
using test::WHITE;

// The stored picture is red, green / blue, white; each row is what the
// upright picture shows (top left, top right, bottom left, bottom right),
// worked out from the meaning of each EXIF value.
struct Turned {
  int value;
  Rgb quarters[4];
  bool sideways;
};
const Turned TURNS[] = {
    {1, {RED, GREEN, BLUE, WHITE}, false},
    {2, {GREEN, RED, WHITE, BLUE}, false},  // mirrored left to right
    {3, {WHITE, BLUE, GREEN, RED}, false},  // turned half round
    {4, {BLUE, WHITE, RED, GREEN}, false},  // mirrored top to bottom
    {5, {RED, BLUE, GREEN, WHITE}, true},   // mirrored along the main diagonal
    {6, {BLUE, RED, WHITE, GREEN}, true},   // turned a quarter clockwise
    {7, {WHITE, GREEN, BLUE, RED}, true},   // mirrored along the other diagonal
    {8, {GREEN, WHITE, RED, BLUE}, true},   // turned a quarter anticlockwise
};

void expect_turned(const Image& image, const Turned& t) {
  EXPECT_EQ(image.width, t.sideways ? 16 : 32);
  EXPECT_EQ(image.height, t.sideways ? 32 : 16);
  for (int q = 0; q < 4; ++q) EXPECT_TRUE(test::near(test::quarter_colour(image, q), t.quarters[q])) << "quarter " << q;
}

TEST(Orientation, EveryExifValueGivesAnUprightJpeg) {
  const test::Bytes stored = test::jpeg_of(test::quarters(32, 16));
  for (bool big_endian : {false, true})
    for (const Turned& t : TURNS) {
      SCOPED_TRACE("orientation " + std::to_string(t.value) + (big_endian ? " Motorola" : " Intel"));
      const test::Bytes jpeg = test::with_orientation(stored, t.value, big_endian);
      EXPECT_EQ(static_cast<int>(exif_orientation(jpeg_layout(jpeg).exif)), t.value);
      auto result = decode_jpeg(jpeg, {});
      ASSERT_TRUE(result) << result.message();
      expect_turned(result.value(), t);
    }
}

TEST(Orientation, PngsEXifChunkTurnsItToo) {
  auto result = decode_png(test::png_with_orientation(test::quarters(32, 16), 6), {});
  ASSERT_TRUE(result) << result.message();
  expect_turned(result.value(), TURNS[5]);
}

TEST(Orientation, TheBoxIsFittedByTheUprightShape) {
  // Stored 64 x 32 and turned: upright it is 32 x 64, so a 16 x 16 box gives 8 x 16.
  auto result = decode_jpeg(test::with_orientation(test::jpeg_of(test::quarters(64, 32)), 6), test::fit_to(16, 16));
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result.value().width, 8);
  EXPECT_EQ(result.value().height, 16);
}

TEST(Orientation, UnknownOrDamagedExifLeavesThePhotoAsStored) {
  const test::Bytes stored = test::jpeg_of(test::quarters(32, 16));
  for (int value : {0, 9, 255}) {
    auto result = decode_jpeg(test::with_orientation(stored, value), {});
    ASSERT_TRUE(result);
    expect_turned(result.value(), TURNS[0]);
  }
  const uint8_t junk[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  EXPECT_EQ(exif_orientation(junk), Orientation::Upright);
  EXPECT_EQ(exif_orientation({}), Orientation::Upright);
}

}  // namespace
}  // namespace inv::media
