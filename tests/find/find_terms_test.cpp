/*
 * Checks how a search line becomes terms: words and quoted phrases in lower case, without accents,
 * extra blanks, empty phrases or repeats.
 */
#include "find/find_terms.h"

#include <gtest/gtest.h>

namespace inv::find {
namespace {

TEST(FindTerms, WordsAndQuotedPhrasesFolded) {
  using Terms = std::vector<std::string>;
  const std::pair<std::string, Terms> cases[] = {
      {"", {}},
      {"   ", {}},
      {"Lamp", {"lamp"}},
      {"  oak   DESK ", {"oak", "desk"}},
      {"K\u00FCche", {"kuche"}},
      {"\"writing desk\" oak", {"writing desk", "oak"}},
      {"\"two   blanks\"", {"two blanks"}},
      {"\"never closed phrase", {"never closed phrase"}},
      {"lamp \"\" lamp LAMP", {"lamp"}},
      {"a\"b c\"d", {"a", "b c", "d"}},
  };
  for (const auto& [line, terms] : cases) EXPECT_EQ(find_terms(line), terms) << line;
  // The accented letter takes two bytes in UTF-8 but counts as one.
  EXPECT_EQ(term_length("k\u00FCche"), 5);
}

}  // namespace
}  // namespace inv::find
