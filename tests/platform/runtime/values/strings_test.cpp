#include "platform/runtime/values/strings.h"

#include <gtest/gtest.h>

namespace inv::rt {
namespace {

TEST(Strings, ClipAndSub) {
  EXPECT_EQ(clip("  abc  "), "  abc");
  EXPECT_EQ(clip("    "), "");
  EXPECT_EQ(sub("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(sub("ABCDEF", 5, 10), "EF");
  EXPECT_EQ(sub("ABCDEF", 7, 1), "");
  EXPECT_EQ(sub("ABCDEF", 0, 2), "A");
  EXPECT_EQ(sub("ABCDEF", -3, 2), "");
  EXPECT_EQ(sub("ABCDEF", 2, 0), "");
  EXPECT_EQ(sub("ABCDEF", 2, -1), "");
  EXPECT_EQ(len("abc  "), 5);
}

TEST(Strings, CaseCoversCodePage437Letters) {
  EXPECT_EQ(upper("abc xyz \x87\x81\xA4"), "ABC XYZ \x80\x9A\xA5");
  EXPECT_EQ(lower("ABC \x80\x90\x99"), "abc \x87\x82\x94");
  EXPECT_EQ(upper("\xE1 1-2"), "\xE1 1-2");  // sharp s has no capital form here
}

TEST(Strings, Justification) {
  EXPECT_EQ(left("  abc", 6), "abc   ");
  EXPECT_EQ(left("  abcdef", 4), "abcd");
  EXPECT_EQ(right("abc  ", 6), "   abc");
  EXPECT_EQ(right("abcdef  ", 4), "abcd");
  EXPECT_EQ(centre("ab", 7), "  ab   ");
  EXPECT_EQ(centre("  ab  ", 6), "  ab  ");
  EXPECT_EQ(centre("abc", 6), " abc  ");
  EXPECT_EQ(centre("abcdef", 3), "abc");
  EXPECT_EQ(pad("abc", 5), "abc  ");
  EXPECT_EQ(pad("abcdef", 3), "abc");
  EXPECT_EQ(pad("abc", -1), "");
  EXPECT_EQ(left("", 3), "   ");
}

TEST(Strings, RepetitionAndLimit) {
  EXPECT_EQ(all("-", 5), "-----");
  EXPECT_EQ(all("ab", 5), "ababa");
  EXPECT_EQ(all("", 3), "   ");
  EXPECT_EQ(all("x", 0), "");
  EXPECT_EQ(limit(std::string(300, 'a')).size(), MAX_STRING);
  EXPECT_EQ(limit("short"), "short");
}

TEST(Strings, Numeric) {
  for (const char* yes : {"12", " 12 ", "1,234.50", "$1,234", "-3", "0.5"}) EXPECT_TRUE(numeric(yes)) << yes;
  for (const char* no : {"", "   ", "12a", "1.2.3", "abc", "$"}) EXPECT_FALSE(numeric(no)) << no;
}

TEST(Strings, BlankAndEqualNocase) {
  EXPECT_TRUE(blank(""));
  EXPECT_TRUE(blank("   "));
  EXPECT_FALSE(blank(" a "));
  EXPECT_TRUE(equal_nocase("Kitchen  ", "KITCHEN"));
  EXPECT_TRUE(equal_nocase("\x87" "a", "\x80" "A"));
  EXPECT_FALSE(equal_nocase(" Kitchen", "Kitchen"));
  EXPECT_FALSE(equal_nocase("Kitchen", "Kitche"));
}

TEST(Strings, WrapTextCutsAtBlanksOrWhereItMust) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(wrap_text("short", 10), (Lines{"short"}));
  // The blank a line is cut at begins no line.
  EXPECT_EQ(wrap_text("one two three", 7), (Lines{"one two", "three"}));
  // A word longer than the width is cut where the width ends.
  EXPECT_EQ(wrap_text("abcdefghij kl", 4), (Lines{"abcd", "efgh", "ij", "kl"}));
  EXPECT_EQ(wrap_text("", 5), (Lines{""}));
  // A width below one still makes progress.
  EXPECT_EQ(wrap_text("ab", 0), (Lines{"a", "b"}));
  // A line feed ends a line; the lines after it wrap on their own.
  EXPECT_EQ(wrap_text("lp failed:\nno such printer here\n", 10),
            (Lines{"lp failed:", "no such", "printer", "here", ""}));
}

}  // namespace
}  // namespace inv::rt
