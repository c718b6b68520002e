/*
 * Checks how the separator of a CSV file is found, either by counting candidates in the header
 * line or from a line that declares it.
 */
#include "import/separator.h"

#include <gtest/gtest.h>

namespace inv::importing {
namespace {

TEST(Separator, TheHeaderLinesMostFrequentOutsideQuotes) {
  struct In {
    const char* header;
    char separator;
  };
  // On equal counts the comma goes before the semicolon and the semicolon before the tab; with no
  // candidate, or all behind an unclosed quote, it is the comma.
  for (const In& c : {In{"Item,Room,Price", ','}, In{"Item;Room;Price", ';'}, In{"Item\tRoom\tPrice", '\t'},
                      In{"Item", ','}, In{"", ','}, In{"Price (1,5);Room;Item", ';'}, In{"\"a,b,c\";d", ';'},
                      In{"\"a;b;c\",d", ','}, In{"a,b;c", ','}, In{"a;b\tc", ';'}, In{"a\tb,c", ','},
                      In{"a\tb\tc;d;e", ';'}, In{"a\tb\tc;d", '\t'}, In{"\"unclosed,a,b;c", ','}}) {
    EXPECT_EQ(separator_of_header(c.header), c.separator) << c.header;
  }
}

// 0 means that the line declares nothing.
TEST(Separator, ASepLineNamesIt) {
  EXPECT_EQ(declared_separator("sep=;"), ';');
  EXPECT_EQ(declared_separator("sep=,"), ',');
  EXPECT_EQ(declared_separator("sep=\t"), '\t');
  EXPECT_EQ(declared_separator("sep=|"), '|');
  EXPECT_EQ(declared_separator("sep=x"), 0);
  EXPECT_EQ(declared_separator("sep=;;"), 0);
  EXPECT_EQ(declared_separator("SEP=;"), 0);
  EXPECT_EQ(declared_separator("sep"), 0);
}

}  // namespace
}  // namespace inv::importing
