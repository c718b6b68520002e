/*
 * Checks conversion between UTF-8 text and the bytes of a named code page. Literal tables fix what
 * encode gives for composed, decomposed, unencodable and ill-formed text, and decode is checked on
 * literals and, for cp437, on all 256 byte values. The last test takes encode on a whole text as
 * its reference and sends the same text in pieces through CodePageStream, so an error common to
 * both paths shows only in the tables.
 */
#include "platform/runtime/text/code_page.h"

#include <gtest/gtest.h>

#include "platform/runtime/text/code_page_stream.h"
#include "samples.h"

namespace inv::rt::text {
namespace {

// For names that must open; refused names are tested on CodePage::open itself. Each call opens a
// new page, which the caller then owns.
CodePage page(const std::string& name) {
  auto p = CodePage::open(name);
  EXPECT_TRUE(p.has_value()) << name;
  return std::move(*p);
}

TEST(CodePage, Cp437FromTheProgramsTable) {
  // Literals are split after a hex escape when a hex digit follows, since "\xA2d" would read as
  // one escape.
  const std::pair<std::string, std::string> cases[] = {
      {"Kitchen 12", "Kitchen 12"},
      {"Caf\u00E9 \u00C4\u00D6\u00DC \u00DF \u00A3\u00A5 \u00BD", "Caf\x82 \x8E\x99\x9A \xE1 \x9C\x9D \xAB"},
      {"\u2591\u2592\u2593\u2502\u2524\u2554\u2550\u2557", "\xB0\xB1\xB2\xB3\xB4\xC9\xCD\xBB"},  // box drawing
      {"Cafe\u0301", "Caf\x82"},                                         // decomposed: composed first
      {"\u0141\u00F3d\u017A", "?\xA2" "d?"},                             // Polish letters it lacks
      {"5 \u20AC", "5 ?"},                                               // no euro sign
      {"\u6771\u4EAC", "????"},                                          // a '?' per cell
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467 ok", "?? ok"},        // one emoji, two cells
      {"x\u0301y", "?y"},                                                // a grapheme it cannot show
      {"\u263A \u2302", "? ?"},                                          // graphic glyphs of control bytes
      {std::string("\x1B" "E\x0C\r\n\x00", 6), std::string("\x1B" "E\x0C\r\n\x00", 6)},  // printer codes
      {std::string("bad \xFF \xE2\x82"), "bad ? ?"},                     // ill-formed parts
  };
  CodePage cp437 = page("cp437");
  for (const auto& [in, out] : cases) EXPECT_EQ(cp437.encode(in), out) << in;
}

// Byte 1 has to decode to U+0001 and not to its picture U+263A: encode turns that picture into
// '?', and the way back would be lost.
TEST(CodePage, Cp437RoundTripsEveryByte) {
  CodePage cp437 = page("CP437");
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string text = cp437.decode(all);
  EXPECT_EQ(text.substr(0, 128), all.substr(0, 128));  // controls stay controls
  EXPECT_EQ(cp437.decode("\x82\xC9\xE1\xFF"), "\u00E9\u2554\u00DF\u00A0");
  EXPECT_EQ(cp437.encode(text), all);
  for (const std::string name : {"ibm-437", "IBM437", "437", "cp-437"}) EXPECT_EQ(page(name).encode("\u263A\u00E9"), "?\x82") << name;
}

TEST(CodePage, AnyPageIcuKnows) {
  struct Case {
    std::string page, text, bytes;
  };
  // The same letter takes a different byte per page: U+00E9 is 0x82 in cp850 but 0xE9 in
  // iso-8859-1. The utf-8 rows show that encoding composes there too, six bytes of "Cafe" plus
  // accent becoming five, and that an ill-formed byte becomes '?', not U+FFFD.
  const Case cases[] = {
      {"cp850", "\u00D8re \u00C6 \u00E9", "\x9Dre \x92 \x82"},
      {"cp850", "\u0141\u00F3d\u017A 5\u20AC", "?\xA2" "d? 5?"},
      {"iso-8859-1", "\u00C6r\u00F8 caf\u00E9", "\xC6r\xF8 caf\xE9"},
      {"iso-8859-1", "Cafe\u0301 \u6771", "Caf\xE9 ??"},
      {"ISO-8859-15", "5\u20AC", "5\xA4"},
      {"iso-8859-2", "\u0141\u00F3d\u017A \u0159", "\xA3\xF3" "d\xBC \xF8"},
      {"iso-8859-7", "\u03A3\u03BF\u03C6\u03CC\u03C2", "\xD3\xEF\xF6\xFC\xF2"},
      {"utf-8", "\u6771\u4EAC \U0001F44D\U0001F3FD \u20AC", "\u6771\u4EAC \U0001F44D\U0001F3FD \u20AC"},
      {"utf-8", "Cafe\u0301", "Caf\u00E9"},
      {"utf-8", std::string("bad \xFF"), "bad ?"},
      {"cp850", std::string("\x1B" "E\x1A\x7F\r\n", 6), std::string("\x1B" "E\x1A\x7F\r\n", 6)},  // printer codes
  };
  for (const Case& c : cases) EXPECT_EQ(page(c.page).encode(c.text), c.bytes) << c.page << ": " << c.text;
}

TEST(CodePage, DecodesItsBytes) {
  EXPECT_EQ(page("cp850").decode("\x9Dre \x92"), "\u00D8re \u00C6");
  EXPECT_EQ(page("iso-8859-2").decode("\xA3\xF3" "d\xBC"), "\u0141\u00F3d\u017A");
  EXPECT_EQ(page("iso-8859-3").decode("a\xA5" "b"), "a\uFFFD" "b");  // a byte the page leaves undefined
  // Decoding composes as encoding does, so bytes that are valid UTF-8 already can still come out
  // changed.
  EXPECT_EQ(page("utf-8").decode("Cafe\u0301"), "Caf\u00E9");
}

TEST(CodePage, RefusesUnknownPagesAndPagesThatAreNotAscii) {
  EXPECT_FALSE(CodePage::open(""));
  EXPECT_FALSE(CodePage::open("no-such-page"));
  // Here 'A' is 0xC1, so ASCII text and printer codes could not pass through as the same bytes.
  EXPECT_FALSE(CodePage::open("ibm-037"));  // EBCDIC
  EXPECT_FALSE(CodePage::open("utf-16"));
}

TEST(CodePage, AStreamCutAnywhereGivesTheSameBytes) {
  std::string text;
  // The CR LF after each sample gives the blocks a pair to cut, and puts a new line right behind
  // the samples that end in an unfinished sequence.
  for (const std::string& s : samples::all()) text += s + "\r\n";
  text += "Cafe\u0301 \u6771\u4EAC x\u0301";
  for (const std::string name : {"cp437", "cp850", "utf-8"}) {
    CodePage whole = page(name);
    const std::string expected = whole.encode(text);
    // Blocks of one byte cut every multi-byte character; even blocks of nine cut the 18-byte
    // family emoji.
    for (std::size_t block = 1; block <= 9; ++block) {
      // A new page and stream for each block size, so nothing held back in one run reaches the
      // next.
      CodePage p = page(name);
      CodePageStream stream(p);
      std::string got;
      for (std::size_t at = 0; at < text.size(); at += block) got += stream.feed(std::string_view(text).substr(at, block));
      // The text ends in a grapheme that a further mark could still extend, so the result is
      // complete only with what finish returns.
      got += stream.finish();
      EXPECT_EQ(got, expected) << name << " in blocks of " << block;
    }
  }
}

}  // namespace
}  // namespace inv::rt::text
