// The kind of a file from its content, whatever its name says.
#include <gtest/gtest.h>

#include <string>

#include "platform/media/kind.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::Bytes;

// Checks that detect_kind names a file's kind from its first bytes alone, and that each kind has
// the right words for messages. Sample heads come from the encoders in the test samples or are
// written out by hand here. A plain literal passed to this helper ends at its first zero byte, so
// ftyp adds its zeros with an explicit length.
Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Builds the box that opens HEIF and MP4 files: size, "ftyp", major brand, four bytes of minor
// version, then compatible brands of four letters each.
Bytes ftyp(std::string_view major, std::string_view compatible) {
  std::string box(4, '\0');
  box += "ftyp";
  box += major;
  box += std::string("\0\0\0\0", 4);
  box += compatible;
  // The size is big-endian, so a box under 256 bytes needs only the last byte: "heic" with
  // "mif1heic" gives 4 + 4 + 4 + 4 + 8 = 24. What is appended afterwards lies outside the box and
  // is not counted.
  box[3] = static_cast<char>(box.size());
  return bytes_of(box + "....meta");
}

struct KindCase {
  const char* what;
  Bytes head;
  Kind kind;
};

TEST(Kind, IsToldFromTheFirstBytes) {
  const Bytes jpeg = test::jpeg_of(test::quarters(16, 16));
  const Bytes png = test::png_of(test::quarters(16, 16));
  const Bytes pdf = test::pdf_of(1);
  const KindCase cases[] = {
      {"a JPEG", jpeg, Kind::Jpeg},
      {"a PNG", png, Kind::Png},
      {"a PDF", pdf, Kind::Pdf},
      {"a PDF behind a line of its writer's", bytes_of("garbage line\n%PDF-1.7\n"), Kind::Pdf},
      {"an iPhone HEIC", ftyp("heic", "mif1heic"), Kind::Heif},
      {"a HEIF with a general brand", ftyp("mif1", "heic"), Kind::Heif},
      {"an AVIF", ftyp("avif", "mif1miaf"), Kind::Heif},
      {"HEIF named only among the compatible brands", ftyp("xxxx", "miafmif1"), Kind::Heif},
      {"an MP4 video", ftyp("isom", "iso2mp41"), Kind::Other},
      {"a QuickTime video", ftyp("qt  ", "qt  "), Kind::Other},
      {"an empty file", {}, Kind::Other},
      {"JPEG's first two bytes alone", bytes_of("\xFF\xD8"), Kind::Other},
      {"PNG's signature cut short", bytes_of("\x89PNG\r\n"), Kind::Other},
      {"text", bytes_of("Receipt: 12 chairs\n"), Kind::Other},
      {"a ZIP archive", bytes_of("PK\x03\x04...."), Kind::Other},
      {"\"%PDF-\" past the first kilobyte", [] {
         // The marker starts at byte 1050, past the first 1024, and the spaces before it match no
         // other kind.
         Bytes b(1100, ' ');
         const std::string_view m = "%PDF-1.4";
         std::copy(m.begin(), m.end(), b.begin() + 1050);
         return b;
       }(), Kind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(detect_kind(c.head), c.kind) << c.what;
}

TEST(Kind, HasANameAndANounForMessages) {
  EXPECT_EQ(kind_name(Kind::Heif), "HEIC");
  EXPECT_EQ(kind_noun(Kind::Jpeg), "photo");
  EXPECT_EQ(kind_noun(Kind::Pdf), "PDF");
  EXPECT_EQ(kind_noun(Kind::Other), "file");
}

}  // namespace
}  // namespace inv::media
