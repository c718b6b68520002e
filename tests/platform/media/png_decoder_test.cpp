// PNG pictures: sound ones decoded with their alpha, damaged and hostile
// ones refused with a message before cairo allocates anything.
#include <gtest/gtest.h>

#include "platform/media/png_decoder.h"
#include "platform/media/png_layout.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::Bytes;

// Runs decode_png on pictures encoded in memory and compares colours, alpha and size, then feeds
// it damaged or oversized files and compares the problem and the message. The bad files are a
// sound PNG that has been cut or had bytes changed at positions fixed by the format. The last test
// reads png_layout directly, whose figures tell whether the compressed data could fill the
// declared size.
const std::string DAMAGED = "The photo is damaged or incomplete.";

// The signature takes 8 bytes, and the header chunk's length and type 4 each, so the width is at
// 16 and the height at 20. The header's checksum is not brought up to date. The cases that expect
// TooLarge therefore rely on the size being judged before that checksum.
Bytes with_dimensions(Bytes png, uint32_t width, uint32_t height) {
  test::put_be32(png, 16, width);
  test::put_be32(png, 20, height);
  return png;
}

TEST(PngDecoder, DecodesColoursAndAlpha) {
  Image source = test::quarters(40, 20);
  // A half-transparent pixel keeps its colour and its alpha.
  uint8_t* p = source.row(2) + 2 * 4;
  // Cairo holds colours multiplied by alpha: 200 becomes 100 at alpha 128, and 100 x 255 / 128
  // comes back as 199. This is why the colour is allowed to be off by 2 below while the alpha must
  // be exact.
  p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 128;
  auto result = decode_png(test::png_of(source), {});
  ASSERT_TRUE(result) << result.message();
  const Image& image = result.value();
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.height, 20);
  EXPECT_TRUE(test::near(test::quarter_colour(image, 0), test::RED, 1));
  EXPECT_TRUE(test::near(test::quarter_colour(image, 3), test::WHITE, 1));
  const uint8_t* q = image.pixel(2, 2);
  EXPECT_TRUE(test::near({q[0], q[1], q[2]}, {200, 100, 50}, 2));
  EXPECT_EQ(q[3], 128);
}

TEST(PngDecoder, FitsTheBox) {
  // The width binds: 100 / 400 is a quarter, so 200 rows become 50.
  auto result = decode_png(test::png_of(test::quarters(400, 200)), test::fit_to(100, 100));
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result.value().width, 100);
  EXPECT_EQ(result.value().height, 50);
  EXPECT_TRUE(test::near(test::quarter_colour(result.value(), 1), test::GREEN, 2));
}

TEST(PngDecoder, RefusesDamagedAndHostileFilesWithAMessage) {
  const Bytes good = test::png_of(test::gradient(64, 48));
  Bytes half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  // The end chunk has no data, only a length, a type and a checksum of four bytes each.
  Bytes no_end(good.begin(), good.end() - 12);
  Bytes bad_crc = good;
  // Four bytes of type and six of data are passed over, so the change falls inside the compressed
  // data and the chunk's stored checksum no longer matches.
  bad_crc[test::find(good, "IDAT") + 10] ^= 0xFF;
  Bytes first_chunk_not_header = good;
  // Byte 12 is the first letter of the first chunk's type, after the signature and the chunk's
  // length.
  first_chunk_not_header[12] = 'X';
  DecodeRequest tight;
  tight.limits.max_input_bytes = 100;
  DecodeRequest few_pixels;
  // One row less than the picture has: 3008 pixels against 3072. A PNG over the limit is refused,
  // where decode_jpeg would return a smaller photo.
  few_pixels.limits.max_decoded_pixels = 64 * 47;
  test::expect_refused(decode_png, {
      {"an empty file", {}, {}, Problem::Damaged, DAMAGED},
      {"the signature alone", Bytes(good.begin(), good.begin() + 8), {}, Problem::Damaged, DAMAGED},
      {"cut in half", half, {}, Problem::Damaged, DAMAGED},
      {"without its end chunk", no_end, {}, Problem::Damaged, DAMAGED},
      {"image data failing its checksum", bad_crc, {}, Problem::Damaged, DAMAGED},
      {"a first chunk that is not the header", first_chunk_not_header, {}, Problem::Damaged, DAMAGED},
      {"declaring 100000 x 100000", with_dimensions(good, 100000, 100000), {}, Problem::TooLarge,
       "The photo is too large to show: 100000 x 100000 pixels."},
      {"wider than cairo's surfaces", with_dimensions(good, 40000, 1), {}, Problem::TooLarge,
       "The photo is too large to show: 40000 x 1 pixels."},
      // Within the limits, but the data could not inflate to so many rows:
      // refused before cairo allocates 196 MB for them.
      {"a small file declaring 7000 x 7000", with_dimensions(good, 7000, 7000), {}, Problem::Damaged, DAMAGED},
      {"over the decoded-pixel limit", good, few_pixels, Problem::TooLarge,
       "The photo is too large to show: 64 x 48 pixels."},
      {"larger than the input limit", good, tight, Problem::TooLarge,
       "The photo is too large to show: " + std::to_string((good.size() + 1023) / 1024) +
           " kB, at most 1 kB can be shown."},
  });
}

TEST(PngLayout, ReadsTheHeaderAndTheDataSize) {
  // The orientation is there to give the file an EXIF chunk; the width and height are read as
  // stored.
  const Bytes png = test::png_with_orientation(test::quarters(30, 10), 3);
  const PngLayout layout = png_layout(png);
  EXPECT_TRUE(layout.header);
  EXPECT_EQ(layout.width, 30);
  EXPECT_EQ(layout.height, 10);
  EXPECT_EQ(layout.bit_depth, 8);
  EXPECT_EQ(layout.colour_type, 2);  // RGB: cairo leaves out an alpha that is opaque throughout
  // Each row has one filter byte before its pixels: 1 + 30 x 3 = 91 bytes, 910 for ten rows.
  EXPECT_EQ(layout.raw_bytes(), 10 * (1 + 30 * 3));
  EXPECT_GT(layout.image_bytes, 0u);
  EXPECT_FALSE(layout.exif.empty());
  // Deflate packs at most about 1032 bytes into one. The 910 bytes here are easily reached, but
  // 7000 x 21,001 would need some 140 kB of data.
  EXPECT_FALSE(layout.too_short());
  // 7000 rows of 21,001 bytes cannot come from a kilobyte of deflate data.
  EXPECT_TRUE(png_layout(with_dimensions(png, 7000, 7000)).too_short());
}

}  // namespace
}  // namespace inv::media
