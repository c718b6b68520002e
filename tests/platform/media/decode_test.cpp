// One way in: the kind from the content, then its decoder.
#include <gtest/gtest.h>

#include "platform/media/decode.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

TEST(Decode, EachKindGoesToItsDecoder) {
  const test::Bytes heic = test::heic_of(test::quarters(64, 48));
  ASSERT_FALSE(heic.empty());
  // Sizes worked out: orientation 8 turns the 64 x 48 JPEG into 48 x 64, and the 200 x 100 PDF
  // page is halved to fit the 100 x 100 box. The PNG and HEIC already fit and are not enlarged.
  struct Case {
    const char* what;
    test::Bytes data;
    int width, height, pages;
  } cases[] = {
      {"JPEG", test::with_orientation(test::jpeg_of(test::quarters(64, 48)), 8), 48, 64, 1},
      {"PNG", test::png_of(test::quarters(64, 48)), 64, 48, 1},
      {"HEIC", heic, 64, 48, 1},
      {"PDF", test::pdf_of(2, 200, 100), 100, 50, 2},
  };
  for (const auto& c : cases) {
    // Names the sample in each failure message, since all the cases share the same expectations.
    SCOPED_TRACE(c.what);
    auto result = decode(c.data, test::fit_to(100, 100));
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(result.value().image.width, c.width);
    EXPECT_EQ(result.value().image.height, c.height);
    EXPECT_EQ(result.value().pages, c.pages);
  }
}

TEST(Decode, OtherFilesAreNotShown) {
  const std::string text = "12 chairs, 1 table";
  // Only the bytes are passed, with no file name, so the refusal rests on the content.
  auto result = decode(test::Bytes(text.begin(), text.end()), {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::Unsupported);
  EXPECT_EQ(result.message(), "This file is not a photo or a PDF, so it cannot be shown.");
}

}  // namespace
}  // namespace inv::media
