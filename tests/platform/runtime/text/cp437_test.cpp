/*
 * Checks the cp437 table by itself: byte to glyph, code point to byte, and a string of bytes to
 * UTF-8. Glyph lookup and UTF-8 conversion differ for control bytes: byte 1 is the picture U+263A
 * in the first and stays byte 1 in the second.
 */
#include "platform/runtime/text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace inv::rt {
namespace {

TEST(Cp437, Glyphs) {
  EXPECT_EQ(cp437_glyph(0), U' ');
  EXPECT_EQ(cp437_glyph(1), U'\u263A');
  EXPECT_EQ(cp437_glyph(2), U'\u263B');
  EXPECT_EQ(cp437_glyph(31), U'\u25BC');
  EXPECT_EQ(cp437_glyph('A'), U'A');
  EXPECT_EQ(cp437_glyph(127), U'\u2302');
  EXPECT_EQ(cp437_glyph(0x80), U'\u00C7');
  EXPECT_EQ(cp437_glyph(0xB3), U'\u2502');
  EXPECT_EQ(cp437_glyph(0xC9), U'\u2554');
  EXPECT_EQ(cp437_glyph(0xDB), U'\u2588');
  EXPECT_EQ(cp437_glyph(0xE1), U'\u00DF');
  EXPECT_EQ(cp437_glyph(0xFB), U'\u221A');
  EXPECT_EQ(cp437_glyph(0xFE), U'\u25A0');
  EXPECT_EQ(cp437_glyph(0xFF), U'\u00A0');
}

TEST(Cp437, EveryGlyphIsDistinctAndMapsBack) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 shows a blank, as byte 32 does, and would be neither distinct nor
  // map back.
  for (int b = 1; b < 256; ++b) {
    const char32_t g = cp437_glyph(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(g).second) << "byte " << b;
    const auto back = cp437_from_unicode(g);
    ASSERT_TRUE(back) << "byte " << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp437, FromUnicode) {
  EXPECT_EQ(cp437_from_unicode(U'\x07'), 7);  // control characters as themselves
  EXPECT_EQ(cp437_from_unicode(U'\x1B'), 27);
  // Two code points reach this byte: U+007F here, and its glyph U+2302 in the test above.
  EXPECT_EQ(cp437_from_unicode(U'\x7F'), 127);
  // One way only: 0xE1 comes back as U+00DF.
  EXPECT_EQ(cp437_from_unicode(U'\u03B2'), 0xE1);  // beta shares the sharp s glyph
  EXPECT_FALSE(cp437_from_unicode(U'\u20AC'));     // euro sign
  EXPECT_FALSE(cp437_from_unicode(U'\u00C0'));
  EXPECT_FALSE(cp437_from_unicode(U'\U0001F600'));
}

TEST(Cp437, BytesAsUtf8) {
  EXPECT_EQ(cp437_to_utf8("Caf\x82 \xC9\xCD\xBB"), "Caf\u00e9 \u2554\u2550\u2557");
  // Printer control codes below 128 pass unchanged.
  EXPECT_EQ(cp437_to_utf8(std::string("\x1B\x0F" "a\x01", 4)), std::string("\x1B\x0F" "a\x01", 4));
}

}  // namespace
}  // namespace inv::rt
