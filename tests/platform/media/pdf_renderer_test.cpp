// A PDF's pages drawn through poppler in a child process; a hostile one is
// stopped at the time limit.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/media/pdf_renderer.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::Bytes;

// Draws pages with render_pdf_page and checks size, single pixels and refusals. The documents come
// from the test samples, or are put together by hand with hand_pdf where a page needs its own
// shape or rotation. The page helper builds the request, and this one reads a colour out of the
// result. Sizes follow from the page in points (1/72 inch), 150 pixels per inch, the box and the
// pixel limit.
Rgb at(const Image& image, int x, int y) {
  const uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Pages count from 1. Without a box the page comes at the default resolution.
DecodeRequest page(int n, Box fit = {}) {
  DecodeRequest r;
  r.page = n;
  r.fit = fit;
  return r;
}

TEST(PdfRenderer, DrawsThePageAskedForAtTheDefaultResolution) {
  const Bytes pdf = test::pdf_of(3);
  auto first = render_pdf_page(pdf, page(1));
  ASSERT_TRUE(first) << first.message();
  EXPECT_EQ(first.value().pages, 3);
  // A4 at 150 pixels per inch.
  EXPECT_EQ(first.value().image.width, 1239);
  // 842 points x 150 / 72 is 1754.2. The width of 595 points comes to 1239.6 and is cut to 1239,
  // not rounded up.
  EXPECT_EQ(first.value().image.height, 1754);
  EXPECT_TRUE(test::near(at(first.value().image, 600, 400), test::RED, 4));
  // This point lies near the foot of the page, where the paper is bare, so it must be pure white.
  EXPECT_TRUE(test::near(at(first.value().image, 600, 1700), {255, 255, 255}, 0));

  // The height binds: 595 x 200 / 842 = 141.3, so the page is 141 wide. Green instead of red shows
  // that the second page was drawn.
  auto second = render_pdf_page(pdf, page(2, {200, 200}));
  ASSERT_TRUE(second) << second.message();
  EXPECT_EQ(second.value().image.width, 141);
  EXPECT_EQ(second.value().image.height, 200);
  EXPECT_TRUE(test::near(at(second.value().image, 70, 50), test::GREEN, 4));
}

TEST(PdfRenderer, DrawsTheTextOfThePage) {
  auto result = render_pdf_page(test::pdf_of(1), page(1));
  ASSERT_TRUE(result) << result.message();
  // "Page 1" in black below the band: some dark pixels along its line.
  const Image& image = result.value().image;
  // Counts pixels whose red value is below 100 in an area of 260 x 50. A count is used because the
  // exact shapes depend on the font and its smoothing.
  int dark = 0;
  for (int y = 1280; y < 1330; ++y)
    for (int x = 40; x < 300; ++x) dark += image.pixel(x, y)[0] < 100;
  EXPECT_GT(dark, 200);
}

TEST(PdfRenderer, ARotatedPageComesUpright) {
  // A landscape page turned a quarter clockwise by its /Rotate, its left
  // half red: shown upright it is portrait with red over the top half.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Rotate 90 /Contents 4 0 R >>",
      "<< /Length 24 >>\nstream\n1 0 0 rg 0 0 100 100 re f\nendstream"};
  // Upright the page is 100 x 200 points, and the box of 400 x 400 makes that 200 x 400. The
  // clockwise turn carries the left edge to the top, so the red half ends at row 200.
  auto result = render_pdf_page(test::hand_pdf(objects, ""), page(1, {400, 400}));
  ASSERT_TRUE(result) << result.message();
  const Image& image = result.value().image;
  EXPECT_EQ(image.width, 200);
  EXPECT_EQ(image.height, 400);
  EXPECT_TRUE(test::near(at(image, 100, 100), {255, 0, 0}, 0));
  EXPECT_TRUE(test::near(at(image, 100, 300), {255, 255, 255}, 0));
}

TEST(PdfRenderer, RefusesWhatItCannotDrawWithAMessage) {
  const Bytes three = test::pdf_of(3);
  // The header is enough to pass for a PDF, but there are no objects to read.
  const std::string text = "%PDF-1.4\nnothing more";
  DecodeRequest tight;
  // The message rounds up to whole kilobytes, so a limit of 100 bytes reads as "1 kB".
  tight.limits.max_input_bytes = 100;
  test::expect_refused(render_pdf_page, {
      {"page 4 of 3", three, page(4), Problem::NoSuchPage, "The PDF has 3 pages; there is no page 4."},
      {"page 0", three, page(0), Problem::NoSuchPage, "The PDF has 3 pages; there is no page 0."},
      {"a header and nothing else", Bytes(text.begin(), text.end()), {}, Problem::Damaged,
       "The PDF is damaged or incomplete."},
      {"a password", test::encrypted_pdf(), {}, Problem::Protected,
       "The PDF is protected by a password and cannot be shown."},
      {"larger than the input limit", three, tight, Problem::TooLarge,
       "The PDF is too large to show: " + std::to_string((three.size() + 1023) / 1024) +
           " kB, at most 1 kB can be shown."},
  });
}

TEST(PdfRenderer, AHostileDocumentIsStoppedAtTheTimeLimit) {
  // 10^12 strokes from a few kilobytes.
  DecodeRequest request;
  request.limits.time_limit_ms = 500;
  const auto start = std::chrono::steady_clock::now();
  auto result = render_pdf_page(test::slow_pdf(12), request);
  // Has to be an ASSERT, since the problem and message read next exist only for a failure.
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::TimedOut);
  EXPECT_EQ(result.message(), "The PDF took too long to read and was stopped.");
  // The bound is well above the 500 ms limit to leave time for starting and stopping the child on
  // a busy machine, yet far below what the drawing would take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // The same nesting, shallow, is drawn.
  auto shallow = render_pdf_page(test::slow_pdf(2), {});
  EXPECT_TRUE(shallow) << shallow.message();
}

TEST(PdfRenderer, AHugePageIsDrawnWithinThePixelLimit) {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] >>"};
  DecodeRequest request;
  // 14400 points are 200 inches, so the default resolution would give 30,000 x 30,000 pixels. A
  // square page within a million pixels is at most 1000 x 1000.
  request.limits.max_decoded_pixels = 1'000'000;
  auto result = render_pdf_page(test::hand_pdf(objects, ""), request);
  ASSERT_TRUE(result) << result.message();
  // Widened before multiplying, so an oversized result fails the check instead of overflowing int.
  EXPECT_LE(int64_t{result.value().image.width} * result.value().image.height, 1'000'000);
  EXPECT_EQ(result.value().image.width, 1000);
}

}  // namespace
}  // namespace inv::media
