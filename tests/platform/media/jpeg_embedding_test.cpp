// Pictures written as JPEG and handed to cairo with the JPEG attached, so a
// PDF embeds the JPEG itself.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <filesystem>
#include <fstream>

#include "platform/media/cairo_surface.h"
#include "platform/media/jpeg_decoder.h"
#include "platform/media/jpeg_encoder.h"
#include "platform/runtime/os/child_programs.h"
#include "samples/media_samples.h"
#include "support/harness.h"

namespace inv::media {
namespace {

// Checks the way from an Image to a JPEG and into a PDF. The encoder is tested by decoding its
// output again, and the cairo surfaces by reading a pixel or by painting them on a page. pdf_with
// collects the PDF in memory through this callback, whose closure is the byte vector to extend,
// and image_encodings then has the pdfimages program list how each picture was stored. That
// program must be installed for the last test to pass.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<test::Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A PDF page with the surface painted on it.
test::Bytes pdf_with(cairo_surface_t* picture) {
  test::Bytes pdf;
  // The page is A4 in points. Cairo keeps the address of pdf and writes to it through append, so
  // the vector must stay in place until the surface is finished.
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(append, &pdf, 595, 842);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_surface(cr, picture, 50, 50);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishing writes out whatever cairo still holds, including the end of the PDF, so it has to
  // come before pdf is returned.
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return pdf;
}

// What pdfimages lists of the PDF's images: the "enc" column of each.
std::vector<std::string> image_encodings(const test::Bytes& pdf) {
  // The directory has to last until pdfimages has read the file, so it is held for the whole
  // function.
  const inv::test::TempDir dir;
  const auto path = dir.path() / "page.pdf";
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before pdfimages opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  const auto run = rt::run_with_input({"pdfimages", "-list", path.string()}, rt::ChildFeed{[] { return std::string_view(); }, {}, 30'000});
  std::vector<std::string> encodings;
  std::istringstream lines(run.output);
  std::string line;
  int n = 0;
  while (std::getline(lines, line))
    if (++n > 2) {  // two heading lines
      std::istringstream words(line);
      std::string word;
      // The body is empty because reading is the work: after nine rounds word holds the ninth
      // column.
      for (int i = 0; i < 9 && words >> word; ++i) {
      }
      encodings.push_back(word);  // the ninth column
    }
  return encodings;
}

TEST(JpegEncoder, WritesAJpegThatDecodesToThePicture) {
  auto jpeg = encode_jpeg(test::quarters(64, 48));
  ASSERT_TRUE(jpeg) << jpeg.message();
  auto back = decode_jpeg(jpeg.value(), {});
  ASSERT_TRUE(back) << back.message();
  EXPECT_EQ(back.value().width, 64);
  EXPECT_TRUE(test::near(test::quarter_colour(back.value(), 1), test::GREEN));
}

TEST(JpegEncoder, LaysTransparencyOverWhite) {
  Image clear = test::quarters(16, 16);
  // Only the alpha bytes are cleared and the colours stay. An encoder that merely dropped the
  // alpha would give red in quarter 0, not white.
  for (std::size_t i = 3; i < clear.rgba.size(); i += 4) clear.rgba[i] = 0;
  auto back = decode_jpeg(encode_jpeg(clear).value(), {});
  ASSERT_TRUE(back);
  EXPECT_TRUE(test::near(test::quarter_colour(back.value(), 0), {255, 255, 255}, 4));
}

TEST(CairoSurface, HoldsThePixelsPremultiplied) {
  Image image = Image::sized(1, 1);
  image.rgba = {200, 100, 50, 128};
  auto surface = image_surface(image);
  ASSERT_TRUE(surface);
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.value().get()));
  // Cairo stores a pixel as one native 32-bit number with alpha on top, so it is compared whole,
  // whatever the byte order of the machine. Premultiplied, 200 x 128 / 255 is 100, 100 becomes 50,
  // and 50 becomes 25.
  EXPECT_EQ(px[0], (128u << 24) | (100u << 16) | (50u << 8) | 25u);
}

TEST(CairoSurface, APdfEmbedsTheAttachedJpegRatherThanPixels) {
  const Image photo = test::gradient(400, 300);
  auto with_jpeg = jpeg_surface(photo);
  ASSERT_TRUE(with_jpeg) << with_jpeg.message();
  auto plain = image_surface(photo);
  ASSERT_TRUE(plain);
  const test::Bytes small = pdf_with(with_jpeg.value().get());
  const test::Bytes large = pdf_with(plain.value().get());
  // Comparing the whole list also proves that the page holds exactly one image. "image" is how
  // pdfimages names plain pixels.
  EXPECT_EQ(image_encodings(small), std::vector<std::string>{"jpeg"});
  EXPECT_EQ(image_encodings(large), std::vector<std::string>{"image"});
  EXPECT_LT(small.size() * 2, large.size());
}

}  // namespace
}  // namespace inv::media
