// A PDF copy of text in every script: Greek and Cyrillic from the
// monospaced font, Chinese and Japanese from a font that has them, each font
// embedded as a subset, a wide character taking two columns.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/routing/pdf.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::reports {
namespace {

std::string pdftotext(const std::string& file, const std::string& mode) {
  std::string out;
  EXPECT_EQ(test::run_command({"pdftotext", mode, "-enc", "UTF-8", file, "-"}, &out), 0);
  return out;
}

void write_pdf(const std::string& name, const std::vector<std::string>& lines) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  PdfWriter pdf(fd, "scripts");
  for (const std::string& l : lines) pdf.line(l);
  EXPECT_EQ(pdf.finish(), "");
  ::close(fd);
}

TEST(PdfScripts, GreekCyrillicAndCjkAreDrawnAndReadBack) {
  test::TempDir dir;
  write_pdf("scripts.pdf", {"Ελλάδα Αθήνα | Россия Москва | 東京 北京 서울 | end",
                            "123456789012 | 1234567890123 | 12345678901234 | end"});
  const std::string raw = pdftotext("scripts.pdf", "-raw");
  EXPECT_NE(raw.find("Ελλάδα Αθήνα"), std::string::npos) << raw;
  EXPECT_NE(raw.find("Россия Москва"), std::string::npos) << raw;
  EXPECT_NE(raw.find("東京"), std::string::npos) << raw;
  EXPECT_NE(raw.find("北京"), std::string::npos) << raw;
  EXPECT_NE(raw.find("서울"), std::string::npos) << raw;
  // The columns stay: each bar stands over the bar of the line below.
  const std::string layout = pdftotext("scripts.pdf", "-layout");
  std::vector<std::string> rows;
  for (std::size_t at = 0, next; at < layout.size(); at = next + 1) {
    next = layout.find('\n', at);
    if (next == std::string::npos) next = layout.size();
    if (layout.find('|', at) < next) rows.push_back(layout.substr(at, next - at));
  }
  ASSERT_EQ(rows.size(), 2u) << layout;
  auto bars = [](const std::string& utf8) {
    // Columns counted as cells: a CJK character two, any other one.
    std::vector<int> out;
    int col = 0;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (utf8[i] == '|') out.push_back(col);
      col += len == 3 && b >= 0xE3 ? 2 : 1;
      i += static_cast<std::size_t>(len);
    }
    return out;
  };
  EXPECT_EQ(bars(rows[0]), bars(rows[1])) << layout;

  std::string fonts;
  ASSERT_EQ(test::run_command({"pdffonts", "scripts.pdf"}, &fonts), 0);
  // Two fonts, each a subset ("sub" yes), embedded.
  EXPECT_NE(fonts.find("+DejaVuSansMono "), std::string::npos) << fonts;
  int subsets = 0;
  for (std::size_t at = fonts.find("INVAA"); at != std::string::npos; at = fonts.find("INVAA", at + 1)) ++subsets;
  EXPECT_EQ(subsets, 2) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded as a subset\n" << fonts;
}

TEST(PdfScripts, OnlyTheGlyphsUsedAreEmbedded) {
  test::TempDir dir;
  write_pdf("one.pdf", {"東"});
  write_pdf("ascii.pdf", {"A"});
  // A subset of a few glyphs is far smaller than the fonts they come from
  // (DejaVu Sans Mono alone is over 300 kB).
  EXPECT_LT(std::filesystem::file_size("ascii.pdf"), 40'000u);
  EXPECT_LT(std::filesystem::file_size("one.pdf"), 80'000u);
}

}  // namespace
}  // namespace inv::reports
