// HEIC photos (made with heif-enc), read in a child process.
#include <gtest/gtest.h>

#include "platform/media/heif_decoder.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::Bytes;

// Encoded once, on the first call, and shared by the tests. The result is empty when heif-enc made
// nothing, so tests check for that before relying on it.
const Bytes& sample() {
  static const Bytes heic = test::heic_of(test::quarters(64, 48));
  return heic;
}

// Every 'ispe' box's width and height: the sizes the file declares (heif-enc
// writes one for the coded picture and one for the picture cropped from it).
Bytes with_declared_size(Bytes heic, uint32_t width, uint32_t height) {
  // The match is at the box type. Four bytes of type and four of version and flags put the width
  // at +8 and the height at +12. Values are overwritten in place, so box lengths stay right, and
  // searching on from at + 4 steps past the current match.
  for (std::size_t at = test::find(heic, "ispe"); at != std::string::npos; at = test::find(heic, "ispe", at + 4)) {
    test::put_be32(heic, at + 8, width);
    test::put_be32(heic, at + 12, height);
  }
  return heic;
}

TEST(HeifDecoder, DecodesAPhoneStylePhoto) {
  ASSERT_FALSE(sample().empty()) << "heif-enc made no sample";
  auto result = decode_heif(sample(), {});
  ASSERT_TRUE(result) << result.message();
  const Image& image = result.value().image;
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 48);
  EXPECT_EQ(result.value().pages, 1);
  const Rgb expected[] = {test::RED, test::GREEN, test::BLUE, test::WHITE};
  // The encoding is lossy, so each quarter may differ from its pure colour by up to the tolerance
  // of 40.
  for (int q = 0; q < 4; ++q) EXPECT_TRUE(test::near(test::quarter_colour(image, q), expected[q], 40)) << q;
}

TEST(HeifDecoder, DecodesAnAvifToo) {
  const Bytes avif = test::heic_of(test::quarters(64, 48), true);
  ASSERT_FALSE(avif.empty()) << "heif-enc made no AVIF";
  auto result = decode_heif(avif, {});
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result.value().image.width, 64);
  EXPECT_TRUE(test::near(test::quarter_colour(result.value().image, 1), test::GREEN, 40));
}

TEST(HeifDecoder, FitsTheBox) {
  auto result = decode_heif(sample(), test::fit_to(32, 32));
  ASSERT_TRUE(result) << result.message();
  // The wider side decides the scale: 64 to 32 is one half, so 48 becomes 24 and the proportions
  // are kept.
  EXPECT_EQ(result.value().image.width, 32);
  EXPECT_EQ(result.value().image.height, 24);
}

TEST(HeifDecoder, RefusesDamagedAndHostileFilesWithAMessage) {
  const Bytes& good = sample();
  ASSERT_FALSE(good.empty());
  // The sample is 64 pixels wide, twice this limit, so an undamaged file is refused for its size
  // alone.
  DecodeRequest narrow;
  narrow.limits.max_side = 32;
  // 64 x 48 is 3072 pixels, over this limit of 1000, while both sides stay within the default side
  // limit.
  DecodeRequest few_pixels;
  few_pixels.limits.max_decoded_pixels = 1000;
  test::expect_refused(decode_heif, {
      {"its first box alone", Bytes(good.begin(), good.begin() + 24), {}, Problem::Damaged,
       "The photo is damaged or incomplete."},
      {"cut in half", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), {},
       Problem::Damaged, "The photo is damaged or incomplete."},
      {"declaring 60000 x 60000", with_declared_size(good, 60000, 60000), {}, Problem::TooLarge,
       "The photo is too large to show: 60000 x 60000 pixels."},
      // libheif's own limit, set from ours, refuses it while reading the boxes.
      {"wider than the limit", good, narrow, Problem::TooLarge, "The photo needs too much memory to show."},
      {"over the decoded-pixel limit", good, few_pixels, Problem::TooLarge,
       "The photo is too large to show: 64 x 48 pixels."},
  });
}

}  // namespace
}  // namespace inv::media
