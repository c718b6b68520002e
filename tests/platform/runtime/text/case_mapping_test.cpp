#include "platform/runtime/text/case_mapping.h"

#include <gtest/gtest.h>

namespace inv::rt::text {
namespace {

TEST(CaseMapping, UpperCaseInTheRootLocale) {
  const std::pair<std::string, std::string> cases[] = {
      {"kitchen 2b", "KITCHEN 2B"},
      {"", ""},
      {"stra\u00DFe", "STRASSE"},                                   // full mapping: ß is two letters
      {"\uFB01x", "FIX"},                                           // ligature
      {"istanbul \u0131 i", "ISTANBUL I I"},                        // root, not Turkish: i gives I
      {"\u0142\u00F3d\u017A", "\u0141\u00D3D\u0179"},               // Polish
      {"\u0159e\u0159icha", "\u0158E\u0158ICHA"},                   // Czech
      {"\u03C3\u03BF\u03C6\u03CC\u03C2", "\u03A3\u039F\u03A6\u038C\u03A3"},  // Greek, final sigma
      {"\u043A\u0443\u0445\u043D\u044F", "\u041A\u0423\u0425\u041D\u042F"},  // Cyrillic
      {"\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627", "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627"},
      {"\u6771\u4EAC \U0001F44D", "\u6771\u4EAC \U0001F44D"},
      {"\u01F0 \u0149", "J\u030C \u02BCN"},                         // no capital precomposed
      {"Cafe\u0301", "CAFE\u0301"},
      {std::string("a\xFF" "b \xC3"), std::string("A\xFF" "B \xC3")},  // ill-formed bytes kept
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(upper(in), out) << in;
}

}  // namespace
}  // namespace inv::rt::text
