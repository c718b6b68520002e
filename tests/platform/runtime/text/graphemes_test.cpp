#include "platform/runtime/text/graphemes.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <random>

#include "samples.h"

namespace inv::rt::text {
namespace {

using Offsets = std::vector<std::size_t>;

TEST(Graphemes, BoundariesOfEveryKindOfText) {
  const std::pair<std::string, Offsets> cases[] = {
      {"", {0}},
      {"abc", {0, 1, 2, 3}},
      {"Cafe\u0301!", {0, 1, 2, 3, 6, 7}},                      // letter and combining accent
      {"e\u0301\u0323x", {0, 5, 6}},                             // two marks on one letter
      {"\u0141\u00F3d\u017A", {0, 2, 4, 5, 7}},                  // Polish
      {"\u6771\u4EAC", {0, 3, 6}},                               // CJK
      {"\u1100\u1161\u11A8\uAC00", {0, 9, 12}},                  // Hangul jamo, then a syllable
      {"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", {0, 6, 8, 12, 14}},  // Hebrew with points
      {"\u0645\u0631\u062D\u0628\u0627", {0, 2, 4, 6, 8, 10}},   // Arabic
      {"\u0928\u092E\u0938\u094D\u0924\u0947", {0, 3, 6, 18}},  // Devanagari: a conjunct across the virama
      {"\u0915\u094D\u200C\u0937", {0, 9, 12}},                 // which ZWNJ stops
      {"\u0E01\u0E33", {0, 6}},                                  // Thai spacing mark
      {"\U0001F44D\U0001F3FD!", {0, 8, 9}},                      // skin tone
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", {0, 18}},   // family joined by ZWJ
      {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {0, 8, 16}},  // two flags
      {"\U0001F1E9\U0001F1EA\U0001F1EB", {0, 8, 12}},            // a flag and a half
      {"1\uFE0F\u20E3", {0, 7}},                                 // keycap
      {"\u0600" "1", {0, 3}},                                    // prepended number sign
      {"a\r\nb\n\r", {0, 1, 3, 4, 5, 6}},                        // CR LF is one
      {"\u0301a", {0, 2, 3}},                                    // a mark with nothing before it
      {"a\xE2\x82" "b\xFF", {0, 1, 3, 4, 5}},                    // ill-formed parts are one each
  };
  for (const auto& [text, boundaries] : cases) {
    EXPECT_EQ(grapheme_boundaries(text), boundaries) << text;
    EXPECT_EQ(grapheme_count(text), boundaries.size() - 1) << text;
    Offsets walked{0};
    for (auto it = Graphemes(text).begin(); it != Graphemes(text).end(); ++it)
      walked.push_back(it.offset() + (*it).size());
    EXPECT_EQ(walked, boundaries) << text;
  }
}

// From every byte offset, the neighbouring boundaries are the next and the
// previous stop of the cursor.
void expect_steps_match(const std::string& text) {
  const Offsets b = grapheme_boundaries(text);
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const auto after = std::upper_bound(b.begin(), b.end(), at);
    const auto before = std::lower_bound(b.begin(), b.end(), at);
    EXPECT_EQ(next_grapheme(text, at), after == b.end() ? text.size() : *after) << text << " at " << at;
    EXPECT_EQ(previous_grapheme(text, at), before == b.begin() ? 0 : *(before - 1)) << text << " at " << at;
    EXPECT_EQ(is_grapheme_boundary(text, at), std::binary_search(b.begin(), b.end(), at)) << text << " at " << at;
  }
}

TEST(Graphemes, CursorStepsFromAnyOffset) {
  for (const std::string& s : samples::all()) expect_steps_match(s);
  expect_steps_match("line one\nline \U0001F1E9\U0001F1EA\U0001F1EB\ntwo e\u0301");
}

// ICU's own grapheme break iterator, to check the rule against.
Offsets icu_boundaries(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  static std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  it->setText(ut, status);
  Offsets out;
  for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next()) out.push_back(static_cast<std::size_t>(p));
  utext_close(ut);
  EXPECT_TRUE(U_SUCCESS(status));
  return out;
}

TEST(Graphemes, AgreeWithIcusBreakIteratorOnRandomText) {
  // One or more of every grapheme break class, and ill-formed parts.
  const std::vector<std::string> pieces = {
      "a", " ", "\r", "\n", "\t", std::string(1, '\0'), "\u0085", "\u00AD", "\u200B",     // controls
      "\u0301", "\u0308", "\u05B8", "\u094D", "\U000E0020", "\uFE0F", "\u200C",        // extend
      "\u200D",                                                                        // ZWJ
      "\u0903", "\u0E33",                                                              // spacing mark
      "\u0600", "\u0D4E",                                                              // prepend
      "\u1100", "\u1161", "\u11A8", "\uAC00", "\uAC01",                                // Hangul L V T LV LVT
      "\U0001F1E9", "\U0001F1EA",                                                      // regional indicators
      "\U0001F468", "\U0001F3FD", "\u00A9", "\u2764", "\U0001F3F4",                    // pictographs, modifier
      "\u0915", "\u0937", "\u093C", "\u0995", "\u09CD", "\u0B95", "\u0BCD",             // Indic conjuncts
      "\u05D0", "\u0627", "\u6771", "\u00E9",                                          // others
      "\xFF", "\xE2\x82", "\xED\xA0\x80", "\x80",                                      // ill-formed
  };
  std::mt19937 random(24);
  for (int n = 0; n < 50000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 16);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    ASSERT_EQ(grapheme_boundaries(text), icu_boundaries(text)) << testing::PrintToString(text);
  }
  for (const std::string& s : samples::all()) EXPECT_EQ(grapheme_boundaries(s), icu_boundaries(s)) << s;
}

TEST(Graphemes, EveryAsciiPairIsTwoGraphemesButCrLf) {
  // The fast paths for ASCII rest on this.
  for (int a = 0; a < 128; ++a)
    for (int b = 0; b < 128; ++b) {
      const std::string text{static_cast<char>(a), static_cast<char>(b)};
      const Offsets expected = a == '\r' && b == '\n' ? Offsets{0, 2} : Offsets{0, 1, 2};
      ASSERT_EQ(icu_boundaries(text), expected) << a << " " << b;
    }
}

}  // namespace
}  // namespace inv::rt::text
