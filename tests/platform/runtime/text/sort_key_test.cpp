#include "platform/runtime/text/sort_key.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/runtime/text/ascii_sort_key.h"
#include "samples.h"

namespace inv::rt::text {
namespace {

// Unsigned bytes, a shorter key first: memcmp as SQLite compares BLOBs.
int compare(const std::string& a, const std::string& b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

TEST(SortKey, OrdersNamesAsARootCollationDoes) {
  // The order written out by hand: case ignored, accents after the bare
  // letters, a letter with a stroke after the plain one, Han after Latin.
  const std::vector<std::vector<std::string>> expected = {
      {"\u00C6r\u00F8"},               // Æ sorts as "ae"
      {"eclair"},
      {"\u00E9clair"},
      {"KITCHEN", "Kitchen", "kitchen  "},  // equal keys: one for a unique key
      {"Kuche"},
      {"K\u00FCche", "Ku\u0308che"},    // precomposed and decomposed alike
      {"Kuchen"},
      {"Lodz"},
      {"\u0141\u00F3d\u017A"},
      {"\u6771\u4EAC"},
  };
  for (std::size_t g = 0; g < expected.size(); ++g) {
    for (const std::string& s : expected[g]) EXPECT_EQ(sort_key(s), sort_key(expected[g][0])) << s;
    if (g + 1 < expected.size()) {
      EXPECT_LT(compare(sort_key(expected[g].back()), sort_key(expected[g + 1][0])), 0)
          << expected[g].back() << " before " << expected[g + 1][0];
    }
  }
}

TEST(SortKey, WhatCountsAndWhatDoesNot) {
  EXPECT_EQ(sort_key("Kitchen   "), sort_key("Kitchen"));  // trailing blanks
  EXPECT_NE(sort_key("  Kitchen"), sort_key("Kitchen"));   // leading ones count
  EXPECT_NE(sort_key("Kitchen 2"), sort_key("Kitchen2"));
  EXPECT_EQ(sort_key(""), "");
  EXPECT_EQ(sort_key("    "), "");
  EXPECT_EQ(sort_key("\u200D"), "");                         // only ignorable characters
  EXPECT_EQ(sort_key("Cafe\u0301"), sort_key("Caf\u00E9"));
  EXPECT_EQ(sort_key("a\u0301\u0323"), sort_key("a\u0323\u0301"));  // marks in either order
  EXPECT_NE(sort_key("\u0130"), sort_key("I"));              // Turkish dotted capital keeps its dot
  EXPECT_NE(sort_key("\u0131"), sort_key("i"));              // dotless i is its own letter
  EXPECT_EQ(sort_key("\u03A3\u039F\u03A6\u038C\u03A3"), sort_key("\u03C3\u03BF\u03C6\u03CC\u03C2"));  // Greek case
  EXPECT_EQ(sort_key("\u041A\u0423\u0425\u041D\u042F"), sort_key("\u043A\u0443\u0445\u043D\u044F"));  // Cyrillic
  EXPECT_LT(compare(sort_key(""), sort_key("\u0301")), 0);   // blank first
  for (const std::string& s : samples::all()) {
    const std::string key = sort_key(s);
    EXPECT_EQ(key.find('\0'), std::string::npos) << s;
    std::string reused = "earlier key";
    sort_key_into(reused, s);
    EXPECT_EQ(reused, key);
  }
}

TEST(SortKey, VersionNamesTheCollation) {
  const std::string v = sort_key_version();
  EXPECT_NE(v.find("root"), std::string::npos) << v;
  EXPECT_NE(v.find_first_of("0123456789"), std::string::npos) << v;
  EXPECT_EQ(sort_key_version(), v);
}

// ICU itself, opened here as the keys are meant to be made.
class Icu {
 public:
  Icu() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("", &status);
    ucol_setStrength(collator_, UCOL_SECONDARY);
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    EXPECT_TRUE(U_SUCCESS(status));
  }
  ~Icu() { ucol_close(collator_); }

  static std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

  // ICU's key without its terminating zero.
  std::string raw_key(const std::string& text) const {
    const std::vector<UChar> u = utf16(text);
    uint8_t buffer[4096];
    const int32_t n = ucol_getSortKey(collator_, u.data(), static_cast<int32_t>(u.size()), buffer, sizeof buffer);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n - 1));
  }
  // As the key columns want it: trailing blanks dropped, no weights no key.
  std::string key(const std::string& text) const {
    const std::string key = raw_key(trimmed(text));
    return key == "\x01" ? "" : key;
  }
  int compare(const std::string& a, const std::string& b) const {
    const std::vector<UChar> x = utf16(trimmed(a)), y = utf16(trimmed(b));
    return ucol_strcoll(collator_, x.data(), static_cast<int32_t>(x.size()), y.data(), static_cast<int32_t>(y.size()));
  }

 private:
  static std::vector<UChar> utf16(const std::string& s) {
    std::vector<UChar> out(s.size() + 1);
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n, s.data(), static_cast<int32_t>(s.size()),
                         0xFFFD, nullptr, &status);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  UCollator* collator_ = nullptr;
};

std::string random_ascii(std::mt19937& random) {
  // Mostly names: letters, digits, blanks and punctuation; now and then any byte below 128.
  static const std::string common = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789  -.,/&'()#";
  std::string s;
  const std::size_t length = random() % 50;
  for (std::size_t i = 0; i < length; ++i)
    s.push_back(random() % 4 == 0 ? static_cast<char>(random() % 128) : common[random() % common.size()]);
  return s;
}

TEST(SortKey, AsciiKeysAreExactlyIcus) {
  // The keys of ASCII text are made without ICU, and must be ICU's bytes.
  ASSERT_TRUE(ascii_sort_keys().usable());
  const Icu icu;
  std::mt19937 random(437);
  std::string fast;
  for (int n = 0; n < 200000; ++n) {
    const std::string s = random_ascii(random);
    ASSERT_EQ(sort_key(s), icu.key(s)) << testing::PrintToString(s);
    ascii_sort_keys().write(fast, s);
    ASSERT_EQ(fast, icu.raw_key(s)) << testing::PrintToString(s);
  }
  for (std::size_t length : {32u, 33u, 34u, 66u, 67u, 100u, 300u}) {
    const std::string run(length, 'x');
    EXPECT_EQ(sort_key(run), icu.key(run)) << length;
  }
}

TEST(SortKey, KeysCompareAsIcuComparesTheTexts) {
  const Icu icu;
  std::mt19937 random(850);
  std::vector<std::string> texts = samples::all();
  for (const std::string& a : samples::all())
    for (const std::string& b : samples::all()) texts.push_back(a + b);
  for (int n = 0; n < 2000; ++n) texts.push_back(random_ascii(random));
  for (int n = 0; n < 100000; ++n) {
    const std::string& a = texts[random() % texts.size()];
    const std::string& b = texts[random() % texts.size()];
    ASSERT_EQ(compare(sort_key(a), sort_key(b)), icu.compare(a, b))
        << testing::PrintToString(a) << " " << testing::PrintToString(b);
  }
  for (const std::string& s : texts) ASSERT_EQ(sort_key(s), icu.key(s)) << testing::PrintToString(s);
}

}  // namespace
}  // namespace inv::rt::text
