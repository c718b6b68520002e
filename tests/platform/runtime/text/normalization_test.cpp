#include "platform/runtime/text/normalization.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>

#include "platform/runtime/text/utf8.h"

#include "samples.h"

namespace inv::rt::text {
namespace {

TEST(Normalization, ComposesWhatUnicodeComposes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Kitchen drawer 12", "Kitchen drawer 12"},
      {"Cafe\u0301", "Caf\u00E9"},
      {"Caf\u00E9", "Caf\u00E9"},
      {"\u0141o\u0301dz\u0301", "\u0141\u00F3d\u017A"},              // Polish: Ł has no decomposition
      {"Dvor\u030Ca\u0301k", "Dvo\u0159\u00E1k"},                   // Czech
      {"I\u0307stanbul \u0131 i", "\u0130stanbul \u0131 i"},         // Turkish: dotted capital composes
      {"\u03B1\u0301 \u1F71", "\u03AC \u03AC"},                      // Greek: oxia is tonos
      {"\u0438\u0306", "\u0439"},                                    // Cyrillic short i
      {"\u05E9\u05C1\u05B8", "\u05E9\u05B8\u05C1"},                  // Hebrew: excluded from composing, marks ordered
      {"\u0627\u0653", "\u0622"},                                    // Arabic alef with madda
      {"\u1100\u1161\u11A8", "\uAC01"},                              // Hangul jamo to a syllable
      {"\u212B A\u030A", "\u00C5 \u00C5"},                           // Angstrom sign
      {"a\u0301\u0323", "\u1EA1\u0301"},                             // marks put in order, then composed
      {"\u6771\u4EAC \U0001F468\u200D\U0001F469", "\u6771\u4EAC \U0001F468\u200D\U0001F469"},
      // Ill-formed bytes stay, and nothing composes across them.
      {"e\xFF\u0301", "e\xFF\u0301"},
      {"Cafe\u0301\xC3", "Caf\u00E9\xC3"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(nfc(in), out) << in;
    EXPECT_EQ(is_nfc(in), in == out) << in;
    EXPECT_TRUE(is_nfc(out)) << out;
  }
}

TEST(Normalization, NothingBelowCombiningMarksChanges) {
  // ICU's own answer for what is_nfc takes without asking it.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (char32_t u = 0x80; u < 0x300; ++u)
    for (const char* before : {"", "a", "A", "\u00E9", "\u02FF"}) {
      std::string s = before;
      append(s, u);
      EXPECT_TRUE(n->isNormalizedUTF8(s, status)) << std::hex << static_cast<uint32_t>(u);
    }
}

TEST(Normalization, IsStableAndReusesItsBuffer) {
  std::string out = "left over from before";
  for (const std::string& s : samples::all()) {
    nfc_into(out, s);
    EXPECT_EQ(out, nfc(s));
    EXPECT_EQ(nfc(out), out) << s;
  }
}

}  // namespace
}  // namespace inv::rt::text
