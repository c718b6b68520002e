#pragma once
// Pictures and documents made inside the tests: patterns drawn by hand,
// written as JPEG (libturbojpeg), PNG (cairo), HEIC (heif-enc) and PDF (cairo).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/decode_request.h"
#include "platform/media/image.h"
#include "platform/media/result.h"

namespace inv::media::test {

using Bytes = std::vector<uint8_t>;

constexpr Rgb RED{220, 30, 30}, GREEN{30, 200, 40}, BLUE{30, 40, 210}, WHITE{250, 250, 250};

// Four quarters: red top left, green top right, blue bottom left, white
// bottom right; any turn or mirror of it looks different.
Image quarters(int width, int height);
// A smooth pattern of every colour, for the fuzz seeds.
Image gradient(int width, int height);

// The colour at the middle of a quarter: 0 top left, 1 top right, 2 bottom
// left, 3 bottom right.
Rgb quarter_colour(const Image& image, int quarter);
// Whether two colours are within tolerance on every channel.
bool near(Rgb a, Rgb b, int tolerance = 24);

struct JpegStyle {
  int quality = 95;
  bool progressive = false;
  bool full_colour = true;  // 4:4:4, so the quarters keep sharp edges
};
Bytes jpeg_of(const Image& image, JpegStyle style = {});
// The JPEG with an APP1 EXIF block holding orientation `value`, in Intel or
// Motorola byte order, right after its start marker.
Bytes with_orientation(const Bytes& jpeg, int value, bool big_endian = false);

Bytes png_of(const Image& image);
// A PNG with an eXIf chunk of the given orientation before its image data.
Bytes png_with_orientation(const Image& image, int value);

// Every chunk's checksum made right again (after bytes were changed).
void fix_png_checksums(Bytes& png);

// Through heif-enc in a temporary folder (HEVC, or AV1 for an AVIF); empty
// when heif-enc failed.
Bytes heic_of(const Image& image, bool avif = false);

// A PDF of `pages` pages of width x height points: page n has a coloured
// band (red, green, blue, ...) over its top half and "Page n" written below.
Bytes pdf_of(int pages, double width = 595, double height = 842);

// A PDF as cairo writes one (compressed streams), a blue band and the photo
// embedded as JPEG.
Bytes pdf_with_photo(const Image& photo);

// A PDF written by hand from its objects (numbered from 1, the first the
// catalog) with the cross-reference table; trailer adds to the trailer.
Bytes hand_pdf(const std::vector<std::string>& objects, const std::string& trailer);

// A PDF of one page that needs a password to open.
Bytes encrypted_pdf();

// A PDF of one page, a few kilobytes long, that takes 10^levels strokes to
// draw: forms that each draw the next one ten times.
Bytes slow_pdf(int levels);

// A file a decoder must refuse, and how.
struct Refusal {
  const char* what;
  Bytes data;
  DecodeRequest request;
  Problem problem;
  std::string message;
};

// Each case given to decoder (a function of data and request that gives a
// Result) is refused with its problem and message.
template <class Decoder>
void expect_refused(Decoder decoder, const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = decoder(c.data, c.request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.problem(), c.problem);
    EXPECT_EQ(result.message(), c.message);
  }
}

// A request for the picture fitted to width x height, with default limits.
DecodeRequest fit_to(int width, int height);

// Big-endian 16 and 32-bit numbers written into bytes at `at`.
void put_be16(Bytes& bytes, std::size_t at, unsigned value);
void put_be32(Bytes& bytes, std::size_t at, uint32_t value);
// The offset of the first occurrence of `what`, or npos.
std::size_t find(const Bytes& bytes, std::string_view what, std::size_t from = 0);

}  // namespace inv::media::test
