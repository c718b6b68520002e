#include "platform/runtime/text/cells.h"

#include <gtest/gtest.h>

#include "platform/runtime/text/graphemes.h"
#include "samples.h"

namespace inv::rt::text {
namespace {

TEST(Cells, OfACodePoint) {
  const std::pair<char32_t, int> cases[] = {
      {U'A', 1},         {U'~', 1},          {U'\u00E9', 1},     {U'\u0141', 1},   // Latin
      {U'\u03A3', 1},    {U'\u0416', 1},     {U'\u05D0', 1},     {U'\u0627', 1},   // Greek, Cyrillic, RTL
      {U'\u6771', 2},    {U'\u30AB', 2},     {U'\uAC00', 2},     {U'\u3000', 2},   // CJK, kana, Hangul, space
      {U'\uFF21', 2},    {U'\U00020000', 2},                                       // fullwidth, plane 2
      {U'\U0001F600', 2}, {U'\U0001F3FD', 2}, {U'\U0001F1E9', 2}, {U'\u231A', 2},  // emoji presentation
      {U'\u263A', 1},    {U'\u2764', 1},     {U'\u00A9', 1},                       // emoji shown as text
      {U'\u0301', 0},    {U'\u20E3', 0},     {U'\u05B8', 0},     {U'\u094D', 0},   // combining marks
      {U'\u200B', 0},    {U'\u200D', 0},     {U'\u00AD', 0},     {U'\uFE0F', 0},   // zero width, format
      {U'\u2060', 0},    {U'\U000E0041', 0}, {U'\u1161', 0},     {U'\u11A8', 0},   // tags, medial jamo
      {U'\u1100', 2},                                                              // initial jamo
      {U'\u0903', 1},    {U'\u0E33', 1},                                           // spacing marks
      {U'\0', 0},        {U'\t', 0},         {U'\x1B', 0},       {U'\x7F', 0},     // controls
      {U'\u0085', 0},    {U'\u009F', 0},      {U'\u2028', 0},
      {U'\u00A0', 1},    {U'\u2502', 1},     {U'\uE000', 1},     {U'\uFFFD', 1},   // box drawing, private use
  };
  for (const auto& [u, cells] : cases) EXPECT_EQ(code_point_cells(u), cells) << std::hex << static_cast<uint32_t>(u);
  EXPECT_TRUE(is_control(U'\t'));
  EXPECT_TRUE(is_control(U'\u0085'));
  EXPECT_TRUE(is_control(U'\u2029'));
  EXPECT_FALSE(is_control(U' '));
  EXPECT_FALSE(is_control(U'\u00A0'));
  EXPECT_FALSE(is_control(U'\u200B'));
}

TEST(Cells, OfAGrapheme) {
  const std::pair<std::string, int> cases[] = {
      {"a", 1},
      {"e\u0301", 1},
      {"\u6771", 2},
      {"\u1100\u1161\u11A8", 2},                                  // jamo making one syllable
      {"\u0915\u094D\u0937", 2},                                  // Devanagari conjunct, as the terminal counts it
      {"\U0001F44D\U0001F3FD", 2},                                // skin tone
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 2},          // ZWJ family
      {"\U0001F1E9\U0001F1EA", 2},                                // flag
      {"1\uFE0F\u20E3", 2},                                       // keycap
      {"\u263A\uFE0F", 2},                                        // emoji presentation selected
      {"\u263A\uFE0E", 1},                                        // text presentation selected
      {"\u263A", 1},
      {"\u0301", 1},                                              // a mark alone keeps a cell for the cursor
      {"\u200B", 1},
      {"\r\n", 0},
      {"\t", 0},
      {"\xFF", 1},                                                // ill-formed: U+FFFD
      {"\xC2", 1},
  };
  for (const auto& [g, cells] : cases) {
    ASSERT_EQ(grapheme_count(g), 1u) << g;
    EXPECT_EQ(grapheme_cells(g), cells) << g;
  }
}

TEST(Cells, OfAText) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"Kitchen", 7},
      {"Caf\u00E9", 4},
      {"Cafe\u0301", 4},
      {"\u0141\u00F3d\u017A", 4},
      {"\u00C6r\u00F8", 3},
      {"\u6771\u4EAC", 4},
      {"\u6771\u4EAC Tokyo", 10},
      {"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", 4},
      {"\u0645\u0631\u062D\u0628\u0627", 5},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467 ok", 5},
      {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 4},
      {"a\tb\r\n", 2},
      {"bad \xFF", 5},
  };
  for (const auto& [s, n] : cases) EXPECT_EQ(cells(s), n) << s;
}

TEST(Cells, AsciiTextCountsItsPrintableCharacters) {
  // Every byte below 128 at every place of a text read eight bytes at a time.
  for (int b = 0; b < 128; ++b)
    for (std::size_t at = 0; at < 20; ++at) {
      std::string s(20, 'x');
      s[at] = static_cast<char>(b);
      const bool printable = b >= 0x20 && b != 0x7F;
      EXPECT_EQ(cells(s), printable ? 20u : 19u) << b << " at " << at;
      EXPECT_EQ(clip(s, 20).bytes, 20u) << b << " at " << at;
      // A control takes no cell, so one more character fits after it.
      const Clipped c = clip(s, at + 1);
      EXPECT_EQ(c.cells, std::min(at + 1, cells(s))) << b << " at " << at;
      EXPECT_EQ(c.bytes, printable || at + 1 == s.size() ? at + 1 : at + 2) << b << " at " << at;
    }
}

TEST(Cells, ClipKeepsWholeGraphemesWithinTheLimit) {
  struct Case {
    std::string text;
    std::size_t limit, bytes, cells;
  };
  const Case cases[] = {
      {"abcdef", 3, 3, 3},
      {"abc", 5, 3, 3},
      {"abc", 0, 0, 0},
      {"", 4, 0, 0},
      {"\u6771\u4EAC", 4, 6, 4},
      {"\u6771\u4EAC", 3, 3, 2},                       // the wide character would straddle the edge
      {"\u6771\u4EAC", 1, 0, 0},
      {"Cafe\u0301s", 4, 6, 4},                         // the accent stays with its letter
      {"Cafe\u0301", 3, 3, 3},
      {"ab\U0001F44D\U0001F3FD", 3, 2, 2},
      {"ab\U0001F44D\U0001F3FD", 4, 10, 4},
      {"\u0141\u00F3d\u017A Lodz", 4, 7, 4},
      {"a\r\nb", 1, 3, 1},                              // CR LF takes no cell
  };
  for (const Case& c : cases) {
    const Clipped got = clip(c.text, c.limit);
    EXPECT_EQ(got.bytes, c.bytes) << c.text << " to " << c.limit;
    EXPECT_EQ(got.cells, c.cells) << c.text << " to " << c.limit;
  }
  // Any prefix taken ends on a boundary and fits.
  for (const std::string& s : samples::all())
    for (std::size_t limit = 0; limit <= cells(s) + 1; ++limit) {
      const Clipped got = clip(s, limit);
      EXPECT_TRUE(is_grapheme_boundary(s, got.bytes)) << s << " to " << limit;
      EXPECT_EQ(cells(s.substr(0, got.bytes)), got.cells) << s << " to " << limit;
      EXPECT_LE(got.cells, limit);
      EXPECT_GE(got.cells + 1, std::min(limit, cells(s))) << s << " to " << limit;  // short by a wide one at most
    }
}

TEST(Cells, PadFillsToExactlyTheWidth) {
  EXPECT_EQ(pad("ab", 4), "ab  ");
  EXPECT_EQ(pad("abcdef", 4), "abcd");
  EXPECT_EQ(pad("\u6771\u4EAC", 3), "\u6771 ");
  EXPECT_EQ(pad("Cafe\u0301 au lait", 6), "Cafe\u0301 a");
  EXPECT_EQ(pad("", 2), "  ");
  EXPECT_EQ(pad("x", 0), "");
  for (const std::string& s : samples::all())
    for (std::size_t w = 0; w < 12; ++w) EXPECT_EQ(cells(pad(s, w)), w) << s << " to " << w;
}

}  // namespace
}  // namespace inv::rt::text
