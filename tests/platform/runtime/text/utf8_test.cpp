/*
 * Checks validating, repairing, decoding and encoding of UTF-8 against fixed byte sequences. One
 * table drives first_invalid, is_valid and repaired together, so the three have to agree on where
 * a text goes wrong. A second table fixes how many bytes a single decode consumes, and a round
 * trip over the sample texts ties decode to append.
 */
#include "platform/runtime/text/utf8.h"

#include <gtest/gtest.h>

#include "samples.h"

namespace inv::rt::text {
namespace {

struct Invalid {
  std::string text;
  // Offset where the first ill-formed sequence starts, not where it breaks off: 1 for "a\xE2\x82",
  // although the text ends at 3. NONE marks a well-formed text.
  std::size_t first_invalid;
  std::string repaired;
};

TEST(Utf8, FindsAndRepairsEveryKindOfIllFormedSequence) {
  // The number of R in a row shows how a bad sequence is split. E0 80 AF gives three, because 80
  // cannot follow E0 and each byte then fails alone; E2 82 gives one, because it is a proper
  // beginning that was cut short.
  const std::string R = "\uFFFD";
  const Invalid cases[] = {
      {"", NONE, ""},
      {"plain ASCII", NONE, "plain ASCII"},
      {"\u0141\u00F3d\u017A \u6771\u4EAC \U0001F600", NONE, "\u0141\u00F3d\u017A \u6771\u4EAC \U0001F600"},
      {"\xEF\xBF\xBF \xF4\x8F\xBF\xBF", NONE, "\xEF\xBF\xBF \xF4\x8F\xBF\xBF"},  // U+FFFF, U+10FFFF
      // Overlong forms.
      {"\xC0\xAF", 0, R + R},
      {"a\xC1\xBF", 1, "a" + R + R},
      {"ab\xE0\x80\xAF", 2, "ab" + R + R + R},
      {"\xE0\x9F\xBF", 0, R + R + R},
      {"\xF0\x80\x80\xAF", 0, R + R + R + R},
      // Surrogates, alone or paired as CESU-8 would write them.
      {"x\xED\xA0\x80", 1, "x" + R + R + R},
      {"\xED\xA0\xBD\xED\xB8\x80", 0, R + R + R + R + R + R},
      // Above U+10FFFF, and bytes that never begin a character.
      {"\xF4\x90\x80\x80", 0, R + R + R + R},
      {"\xF5\x80\x80\x80", 0, R + R + R + R},
      {"\xF8\x88\x80\x80\x80", 0, R + R + R + R + R},
      {"\xFE\xFF", 0, R + R},
      // Cut short: one replacement for what there is of the character.
      {"a\xC3", 1, "a" + R},
      {"a\xE2\x82", 1, "a" + R},
      {"\xF0\x9F\x91", 0, R},
      {"\xE2\x82" "a", 0, R + "a"},
      {"\xF0\x9F" "\xE2\x82\xAC", 0, R + "\u20AC"},
      // A continuation byte with nothing before it.
      {"a\x80" "b", 1, "a" + R + "b"},
      {"\xBF", 0, R},
      // Past a long run of ASCII (read eight bytes at a time).
      {"abcdefghijklmnop\xC3(", 16, "abcdefghijklmnop" + R + "("},
  };
  for (const Invalid& c : cases) {
    EXPECT_EQ(first_invalid(c.text), c.first_invalid) << c.text;
    EXPECT_EQ(is_valid(c.text), c.first_invalid == NONE) << c.text;
    EXPECT_EQ(repaired(c.text), c.repaired) << c.text;
    // Repair has to leave well-formed text in each row, so repairing twice changes nothing more.
    EXPECT_TRUE(is_valid(repaired(c.text)));
  }
}

TEST(Utf8, DecodesEachLengthAndStepsOverIllFormedParts) {
  struct Case {
    std::string text;
    char32_t code_point;
    // Bytes consumed, also for an ill-formed part: 2 for the cut-short E2 82, but 1 for C0 AF, so
    // that AF is examined again by the next decode.
    std::size_t length;
    bool valid;
  };
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\u00E9", U'\u00E9', 2, true},
      {"\u20AC", U'\u20AC', 3, true},
      {"\U0001F600", U'\U0001F600', 4, true},
      {std::string(1, '\0'), 0, 1, true},
      {"\xE2\x82", REPLACEMENT, 2, false},
      {"\xC0\xAF", REPLACEMENT, 1, false},
      {"\xED\xA0\x80", REPLACEMENT, 1, false},
      {"\xF0\x9F\x91" "A", REPLACEMENT, 3, false},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.text, 0);
    EXPECT_EQ(d.code_point, c.code_point) << c.text;
    EXPECT_EQ(d.length, c.length) << c.text;
    EXPECT_EQ(d.valid, c.valid) << c.text;
  }
}

TEST(Utf8, AppendWritesScalarValuesOnly) {
  std::string out;
  for (char32_t u : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) append(out, u);
  EXPECT_EQ(out, "A\u00E9\u20AC\U0001F600\U0010FFFF");
  out.clear();
  // Both ends of the surrogate range and the first value past U+10FFFF each become one U+FFFD.
  append(out, 0xD800);
  append(out, 0xDFFF);
  append(out, 0x110000);
  EXPECT_EQ(out, "\uFFFD\uFFFD\uFFFD");
}

TEST(Utf8, DecodingAgainGivesTheSameBytes) {
  for (const std::string& s : samples::all()) {
    std::string again;
    // The loop advances only by d.length, so a decode that returned a length of 0 would never let
    // it end.
    for (std::size_t at = 0; at < s.size();) {
      const Decoded d = decode(s, at);
      // An ill-formed part is copied from the source, since appending its code point would write
      // U+FFFD and lose the original bytes.
      if (d.valid)
        append(again, d.code_point);
      else
        again += s.substr(at, d.length);
      at += d.length;
    }
    EXPECT_EQ(again, s);
  }
}

TEST(Utf8, Ascii) {
  EXPECT_TRUE(is_ascii(""));
  EXPECT_TRUE(is_ascii("every\x01\x7F byte below 128"));
  EXPECT_FALSE(is_ascii("eight ch\x80"));  // past the first eight bytes
  EXPECT_FALSE(is_ascii("\xC3\xA9"));
  EXPECT_FALSE(is_ascii("abcdefghijklmnopq\xFF"));
}

}  // namespace
}  // namespace inv::rt::text
