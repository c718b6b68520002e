/*
 * Checks the folding that lets a search work by plain substring: query and text are folded
 * separately, and the folded bytes are then compared as they are.
 */
#include "platform/runtime/text/search_fold.h"

#include <gtest/gtest.h>

namespace inv::rt::text {
namespace {

TEST(SearchFold, CaseAccentsAndFormsSetAside) {
  // Lengths can change: the ligature row goes from five bytes to four, so an offset in folded text
  // is not one in the original. U+00D8 and U+0141 have no decomposition, so dropping combining
  // marks alone would leave them as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"Kitchen TABLE 2B", "kitchen table 2b"},
      {"", ""},
      {"K\u00FCche", "kuche"},             // precomposed ü
      {"KU\u0308CHE", "kuche"},            // u and a combining diaeresis
      {"Stra\u00DFe", "strasse"},          // ß folds to ss
      {"\u00C9t\u00E9 cr\u00E8me br\u00FBl\u00E9e", "ete creme brulee"},
      {"Se\u00F1or", "senor"},
      {"\uFB01le", "file"},                // ligature
      {"\uFF21\uFF22\uFF23", "abc"},       // full-width letters
      {"\u00D8resund \u0141\u00F3d\u017A", "oresund lodz"},
      {"\u0130stanbul", "istanbul"},       // dotted capital I
      {"\u03A3\u039F\u03A6\u038C\u03A3", "\u03C3\u03BF\u03C6\u03BF\u03C3"},  // Greek: case and tonos
      {"\u041A\u0423\u0425\u041D\u042F", "\u043A\u0443\u0445\u043D\u044F"},
      {"\u6771\u4EAC \U0001F44D", "\u6771\u4EAC \U0001F44D"},
      {std::string("A\xFF" "B \xC3"), std::string("a\xFF" "b \xC3")},  // ill-formed bytes kept
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fold(in), out) << in;
}

TEST(SearchFold, AFoldedQueryIsASubstringOfTheFoldedText) {
  // The query folds to "kuche", found at offset 6 of "einbaukuche, eiche".
  EXPECT_NE(fold("Einbauk\u00FCche, Eiche").find(fold("K\u00DCCHE")), std::string::npos);
  EXPECT_NE(fold("Gro\u00DFe Stra\u00DFe 5").find(fold("strasse")), std::string::npos);
  EXPECT_EQ(fold(fold("Cr\u00E8me BR\u00DBL\u00C9E")), fold("Cr\u00E8me BR\u00DBL\u00C9E"));  // idempotent
}

TEST(SearchFold, VersionNamesTheUnicodeData) {
  // Looks for the word alone, so newer Unicode data does not break the test.
  EXPECT_NE(fold_version().find("Unicode"), std::string::npos);
}

}  // namespace
}  // namespace inv::rt::text
