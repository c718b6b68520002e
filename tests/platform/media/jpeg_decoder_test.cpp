// JPEG photos: sound ones decoded (small when shown small), damaged and
// hostile ones refused with a message before their memory is taken.
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include "platform/media/jpeg_decoder.h"
#include "platform/media/jpeg_layout.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::Bytes;

// Makes JPEGs in memory from pictures with known colours, then checks what decode_jpeg returns and
// what jpeg_layout reads from their headers. Sound files are judged by size and by the average
// colour of each quarter, because the coding is lossy. Bad files are made by cutting a sound one
// or overwriting bytes at fixed distances from a marker. They go through test::expect_refused with
// the problem and the exact message, so a change of wording in the decoder shows up here.
const std::string DAMAGED = "The photo is damaged or incomplete.";

// The start-of-frame segment's height and width fields.
Bytes with_dimensions(Bytes jpeg, unsigned width, unsigned height) {
  // FF C0 opens a baseline frame and FF C2 a progressive one. The second search is not checked, so
  // the input must hold one of the two.
  std::size_t at = test::find(jpeg, "\xFF\xC0");
  if (at == std::string::npos) at = test::find(jpeg, "\xFF\xC2");
  // Counted from the marker: two bytes of marker, two of segment length, one of sample precision,
  // then the height before the width. Each is a 16-bit field, so 60000 still fits.
  test::put_be16(jpeg, at + 5, height);
  test::put_be16(jpeg, at + 7, width);
  return jpeg;
}

// Quarters are numbered row by row: 0 top left, 1 top right, 2 bottom left, 3 bottom right. A
// mirrored or turned picture fails here even when its size is right.
void expect_quarters(const Image& image, Rgb tl, Rgb tr, Rgb bl, Rgb br) {
  EXPECT_TRUE(test::near(test::quarter_colour(image, 0), tl));
  EXPECT_TRUE(test::near(test::quarter_colour(image, 1), tr));
  EXPECT_TRUE(test::near(test::quarter_colour(image, 2), bl));
  EXPECT_TRUE(test::near(test::quarter_colour(image, 3), br));
}

TEST(JpegDecoder, DecodesBaselineProgressiveAndSubsampledPhotos) {
  const Image source = test::quarters(64, 48);
  struct Case {
    const char* what;
    // In order: quality, progressive, and whether colour is kept at full resolution (4:4:4) rather
    // than halved (4:2:0).
    test::JpegStyle style;
  } cases[] = {
      {"baseline 4:4:4", {95, false, true}},
      {"progressive", {95, true, true}},
      {"4:2:0", {95, false, false}},
      {"low quality", {40, false, true}},
  };
  for (const auto& c : cases) {
    // A failed ASSERT below leaves the whole test, so the trace has to say which style was being
    // decoded.
    SCOPED_TRACE(c.what);
    auto result = decode_jpeg(test::jpeg_of(source, c.style), {});
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(result.value().width, 64);
    EXPECT_EQ(result.value().height, 48);
    // JPEG stores no alpha, so the decoder has to fill it in as opaque.
    EXPECT_TRUE(result.value().opaque());
    expect_quarters(result.value(), test::RED, test::GREEN, test::BLUE, test::WHITE);
  }
}

TEST(JpegDecoder, FitsTheBoxKeepingTheShape) {
  // The box allows 800 / 4000 = 0.2 across and 480 / 3000 = 0.16 down. The smaller factor rules,
  // giving 640 x 480.
  const Bytes jpeg = test::jpeg_of(test::quarters(4000, 3000), {90, false, false});
  auto result = decode_jpeg(jpeg, test::fit_to(800, 480));
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result.value().width, 640);
  EXPECT_EQ(result.value().height, 480);
  expect_quarters(result.value(), test::RED, test::GREEN, test::BLUE, test::WHITE);
  // A box larger than the photo leaves it as it is.
  auto whole = decode_jpeg(test::jpeg_of(test::quarters(64, 48)), test::fit_to(1000, 1000));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole.value().width, 64);
}

TEST(JpegDecoder, DecodesSmallerWhenTheFullSizeIsOverTheLimit) {
  DecodeRequest request;
  // No box is asked for, so the limit alone causes the reduction: 64 x 48 is 3072 pixels, three
  // times what is allowed.
  request.limits.max_decoded_pixels = 1000;
  auto result = decode_jpeg(test::jpeg_of(test::quarters(64, 48)), request);
  ASSERT_TRUE(result) << result.message();
  // 1/2 gives 768 pixels, the largest reduction within 1000.
  EXPECT_EQ(result.value().width, 32);
  EXPECT_EQ(result.value().height, 24);
}

TEST(JpegDecoder, TurnsFourColourScansIntoColours) {
  // Adobe's inverted inks, as libjpeg-turbo's own tools write them: white
  // paper is 255 everywhere, full cyan is (0, 255, 255, 255).
  Image inks = Image::sized(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = inks.row(y) + x * 4;
      const bool cyan = x < 16;
      // Each inverted ink is multiplied by the black value over 255. The left half gives 0, 255,
      // 255, which is cyan. The right half gives 255 x 128 / 255 = 128 in each channel, a mid grey
      // made by the black ink alone.
      p[0] = cyan ? 0 : 255, p[1] = 255, p[2] = 255, p[3] = cyan ? 255 : 128;
    }
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The pitch of 128 is 32 pixels of four bytes. With out null and size 0, TurboJPEG allocates the
  // buffer itself, which is why tjFree releases it.
  ASSERT_EQ(tjCompress2(tj, inks.rgba.data(), 32, 128, 16, TJPF_CMYK, &out, &size, TJSAMP_444, 95, 0), 0);
  // The copy has to be made before tjFree, as out belongs to TurboJPEG.
  const Bytes jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  auto result = decode_jpeg(jpeg, {});
  ASSERT_TRUE(result) << result.message();
  // Columns 8 and 24 are the middles of the two halves, clear of the edge between the colours.
  const uint8_t* cyan = result.value().pixel(8, 8);
  const uint8_t* grey = result.value().pixel(24, 8);
  EXPECT_TRUE(test::near({cyan[0], cyan[1], cyan[2]}, {0, 255, 255}, 8));
  EXPECT_TRUE(test::near({grey[0], grey[1], grey[2]}, {128, 128, 128}, 8));
}

TEST(JpegDecoder, RefusesDamagedAndHostileFilesWithAMessage) {
  const Bytes good = test::jpeg_of(test::quarters(64, 48));
  const Bytes progressive = test::jpeg_of(test::quarters(64, 48), {95, true, true});
  // The end marker is the last two bytes, FF D9.
  Bytes no_end(good.begin(), good.end() - 2);
  Bytes half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  // Everything before the first scan (FF DA) is kept and an end marker is added, so the missing
  // scan is the only thing wrong with the file.
  Bytes headers_only(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(test::find(good, "\xFF\xDA")));
  headers_only.insert(headers_only.end(), {0xFF, 0xD9});
  Bytes flipped = good;
  // XOR with a value other than zero changes each of the 40 bytes, while the length of the file
  // stays the same.
  for (std::size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i) flipped[i] ^= 0x5A;
  // The limit below is 2000 bytes, so this file has to be larger; fine detail at quality 100 and
  // full colour resolution sees to that. The message rounds sizes up: (2000 + 1023) / 1024 gives
  // the "2 kB".
  const Bytes large = test::jpeg_of(test::gradient(64, 48), {100, false, true});
  DecodeRequest tight;
  tight.limits.max_input_bytes = 2000;
  DecodeRequest little_work;
  // A progressive photo needs its coefficients kept between scans. At 4:4:4 that is 3 x 48 blocks
  // of 128 bytes, 18,432 in all, far above 1000.
  little_work.limits.max_work_bytes = 1000;
  Bytes twelve_bit = good;
  // The byte after the marker and the segment length is the sample precision, normally 8.
  twelve_bit[test::find(good, "\xFF\xC0") + 4] = 12;
  test::expect_refused(decode_jpeg, {
      {"an empty file", {}, {}, Problem::Damaged, DAMAGED},
      {"the start marker alone", {0xFF, 0xD8}, {}, Problem::Damaged, DAMAGED},
      {"cut in half", half, {}, Problem::Damaged, DAMAGED},
      {"without its end marker", no_end, {}, Problem::Damaged, DAMAGED},
      {"headers without any scan", headers_only, {}, Problem::Damaged, DAMAGED},
      {"bytes flipped in the coded data", flipped, {}, Problem::Damaged, DAMAGED},
      {"declaring 60000 x 60000 pixels", with_dimensions(good, 60000, 60000), {}, Problem::TooLarge,
       "The photo is too large to show: 60000 x 60000 pixels."},
      // Within the pixel limit, but far too little data for so many blocks:
      // refused before 192 MB are allocated for it.
      {"a small file declaring 8000 x 6000", with_dimensions(good, 8000, 6000), {}, Problem::Damaged, DAMAGED},
      {"declaring 0 rows", with_dimensions(good, 64, 0), {}, Problem::Damaged, DAMAGED},
      {"12 bits a sample", twelve_bit, {}, Problem::Unsupported,
       "The photo cannot be shown: it is a 12-bit or lossless JPEG, which this program does not read."},
      {"larger than the input limit", large, tight, Problem::TooLarge,
       "The photo is too large to show: " + std::to_string((large.size() + 1023) / 1024) +
           " kB, at most 2 kB can be shown."},
      {"progressive, over the working memory", progressive, little_work, Problem::TooLarge,
       "The photo needs too much memory to show."},
  });
}

TEST(JpegLayout, ReadsFrameScansAndExif) {
  const Bytes progressive = test::with_orientation(test::jpeg_of(test::quarters(64, 48), {95, true, false}), 6);
  const JpegLayout layout = jpeg_layout(progressive);
  EXPECT_TRUE(layout.frame);
  // The size is the stored one. Orientation 6 swaps the sides only when the photo is decoded.
  EXPECT_EQ(layout.width, 64);
  EXPECT_EQ(layout.height, 48);
  ASSERT_EQ(layout.components.size(), 3u);
  EXPECT_EQ(layout.components[0].h, 2);  // 4:2:0
  EXPECT_EQ(layout.components[1].h, 1);
  EXPECT_TRUE(layout.progressive);
  // Progressive coding spreads the coefficients over several passes, each a scan of its own.
  EXPECT_GT(layout.scans, 1);
  EXPECT_TRUE(layout.ends);
  EXPECT_FALSE(layout.exif.empty());
  // 8 x 6 luma blocks of 128 bytes, and 4 x 3 for each chroma component.
  EXPECT_EQ(layout.coefficient_bytes(), (48u + 12u + 12u) * 128u);
  EXPECT_FALSE(layout.too_short());
}

TEST(JpegLayout, KnowsWhenTheDataIsTooShortForTheBlocks) {
  Bytes jpeg = test::jpeg_of(test::quarters(64, 48));
  // Only the baseline marker is looked for, since jpeg_of writes a baseline file unless given
  // another style.
  const std::size_t at = test::find(jpeg, "\xFF\xC0");
  // 750,000 blocks need 93,750 bytes at one bit each; the file has about 1,000.
  test::put_be16(jpeg, at + 5, 6000);
  test::put_be16(jpeg, at + 7, 8000);
  EXPECT_TRUE(jpeg_layout(jpeg).too_short());
}

}  // namespace
}  // namespace inv::media
