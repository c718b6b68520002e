/*
 * Checks the string helpers that cut, pad, justify, compare and wrap text for a screen of fixed
 * cells. Positions and widths count cells rather than bytes or code points: a wide character takes
 * two and a combining mark none. A cut that would split a wide character leaves it out, and the
 * padding helpers fill the free cell with a blank. Widths of zero or less and positions outside
 * the text give ordinary results, not errors.
 */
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
  // Positions start at 1. The request covers positions 0 and 1, of which only 1 exists, so a start
  // before the text uses up part of the length.
  EXPECT_EQ(sub("ABCDEF", 0, 2), "A");
  EXPECT_EQ(sub("ABCDEF", -3, 2), "");
  EXPECT_EQ(sub("ABCDEF", 2, 0), "");
  EXPECT_EQ(sub("ABCDEF", 2, -1), "");
  EXPECT_EQ(len("abc  "), 5);
}

TEST(Strings, CaseCoversEveryScript) {
  EXPECT_EQ(upper("abc xyz çüñ"), "ABC XYZ ÇÜÑ");
  EXPECT_EQ(lower("ABC ÇÉÖ"), "abc çéö");
  // Upper case can be longer than its source: six letters become seven, so a width measured before
  // the call may no longer hold.
  EXPECT_EQ(upper("straße"), "STRASSE");
  EXPECT_EQ(upper("łódź αβγ москва"), "ŁÓDŹ ΑΒΓ МОСКВА");
  EXPECT_EQ(upper("東京 1-2"), "東京 1-2");
  EXPECT_EQ(upper("\xff ok"), "\xff OK") << "bytes that are not UTF-8 are kept";
}

TEST(Strings, PositionsAndLengthsCountScreenCells) {
  EXPECT_EQ(len("東京"), 4);
  EXPECT_EQ(len("Cafe\u0301"), 4) << "a combining mark takes no cell";
  EXPECT_EQ(len("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 2) << "a family is one picture";
  EXPECT_EQ(sub("a東京b", 2, 2), "東");
  // Cells 3 and 4 are the second half of one character and the first half of the next. Neither is
  // whole, and sub does not put blanks in their place.
  EXPECT_EQ(sub("a東京b", 3, 2), "") << "no half of a wide character";
  EXPECT_EQ(sub("a東京b", 2, 5), "東京b");
  EXPECT_EQ(sub("éèê", 2, 1), "è");
  EXPECT_EQ(pad("東京", 5), "東京 ");
  EXPECT_EQ(pad("東京", 3), "東 ") << "a wide character that would straddle the end is left out";
  EXPECT_EQ(right("東", 4), "  東");
  EXPECT_EQ(centre("東", 5), " 東  ");
  EXPECT_EQ(all("─", 3), "───");
  EXPECT_EQ(all("東", 3), "東 ");
  EXPECT_EQ(limit(std::string(300, 'a') + "é").size(), MAX_STRING);
}

// left drops leading blanks and right drops trailing ones before they measure; centre drops both.
// A text that is too long keeps its beginning, even with right. When the spare cells are odd in
// number, centre puts the extra one on the right: "ab" in 7 gets two before and three after.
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
  // Repeating an empty text cannot fill the width, so blanks do.
  EXPECT_EQ(all("", 3), "   ");
  EXPECT_EQ(all("x", 0), "");
  EXPECT_EQ(limit(std::string(300, 'a')).size(), MAX_STRING);
  EXPECT_EQ(limit("short"), "short");
}

TEST(Strings, Numeric) {
  for (const char* yes : {"12", " 12 ", "1,234.50", "$1,234", "-3", "0.5"}) EXPECT_TRUE(numeric(yes)) << yes;
  // Blank text is not numeric, although parse_number reads it as 0.
  for (const char* no : {"", "   ", "12a", "1.2.3", "abc", "$"}) EXPECT_FALSE(numeric(no)) << no;
}

// Trailing blanks do not count in the comparison but leading ones do. Accents make a difference,
// and ß equals SS.
TEST(Strings, BlankAndEqualNocase) {
  EXPECT_TRUE(blank(""));
  EXPECT_TRUE(blank("   "));
  EXPECT_FALSE(blank(" a "));
  EXPECT_TRUE(equal_nocase("Kitchen  ", "KITCHEN"));
  EXPECT_TRUE(equal_nocase("ça", "ÇA"));
  EXPECT_TRUE(equal_nocase("Straße", "STRASSE"));
  EXPECT_FALSE(equal_nocase("Küche", "Kuche"));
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
  // An empty text still makes one line, so a caller can rely on having a first line.
  EXPECT_EQ(wrap_text("", 5), (Lines{""}));
  // A width below one still makes progress.
  EXPECT_EQ(wrap_text("ab", 0), (Lines{"a", "b"}));
  // A line feed ends a line; the lines after it wrap on their own.
  EXPECT_EQ(wrap_text("lp failed:\nno such printer here\n", 10),
            (Lines{"lp failed:", "no such", "printer", "here", ""}));
  // Widths are cells: four wide characters take a line of eight.
  EXPECT_EQ(wrap_text("東京都庁 大阪", 8), (Lines{"東京都庁", "大阪"}));
  // Two wide characters fill four of the five cells and a third would need six, so each line stops
  // at two and, unlike in fixed_lines, is not padded.
  EXPECT_EQ(wrap_text("東京都庁大阪", 5), (Lines{"東京", "都庁", "大阪"}));
}

// Unlike wrap_text, this cuts purely by width, without looking for blanks, and pads each line to
// the full width.
TEST(Strings, FixedLinesCutByCellsAndPad) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(fixed_lines("abcdef", 4), (Lines{"abcd", "ef  "}));
  EXPECT_EQ(fixed_lines("", 3), (Lines{"   "}));
  // A wide character that does not fit a line's last cell begins the next.
  EXPECT_EQ(fixed_lines("abc東京", 4), (Lines{"abc ", "東京"}));
  // Each e with its combining accent is a single cell, so two of them fill the line and x starts
  // the next.
  EXPECT_EQ(fixed_lines("e\u0301e\u0301x", 2), (Lines{"e\u0301e\u0301", "x "}));
}

}  // namespace
}  // namespace inv::rt
