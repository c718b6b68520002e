/*
 * Checks how a text cell is made fit for an item field: trimmed, line breaks unified or turned
 * into blanks, composed to NFC, measured, and flagged if it looks like a formula. A table drives
 * parse_text() with one width, and a second test asks the formula check directly.
 */
#include "import/import_text.h"

#include <gtest/gtest.h>

namespace inv::importing {
namespace {

struct TextCase {
  const char* text;
  bool multiline;
  const char* expected;  // nullptr: refused with `error`
  bool formula = false;
  const char* error = nullptr;
};

class Texts : public ::testing::TestWithParam<TextCase> {};

TEST_P(Texts, MadeFitForAField) {
  const TextCase& c = GetParam();
  // The width is 10 for all rows, so the lengths in the table are chosen around it.
  const Parsed<TextValue> p = parse_text(c.text, 10, c.multiline);
  if (!c.expected) {
    EXPECT_EQ(p.error, c.error) << c.text;
    return;
  }
  ASSERT_EQ(p.error, "") << c.text;
  EXPECT_EQ(p.value.text, c.expected);
  EXPECT_EQ(p.value.formula, c.formula) << c.text;
}

// Five of the wide characters fill 10 cells and fit; six need 12 and are refused. Control
// characters are refused by number, and ESC and DEL appear as a blank in the message. Trimming
// comes before the formula check, so " =SUM(A1)" is flagged. The flag goes by the first character,
// so harmless texts such as "+49 30" and "-spare" carry it too.
INSTANTIATE_TEST_SUITE_P(
    Import, Texts,
    ::testing::Values(
        TextCase{"  Lamp  ", false, "Lamp"}, TextCase{"a\tb", false, "a b"}, TextCase{"one\r\ntwo", false, "one two"},
        TextCase{"a\r\nb\rc\n", true, "a\nb\nc"}, TextCase{"\n  note\n\n", true, "note"},
        TextCase{"K\xC3\xBC"
                 "che 10\xE2\x82\xAC",
                 false,
                 "K\xC3\xBC"
                 "che 10\xE2\x82\xAC"},
        TextCase{"0123456789", false, "0123456789"},
        // Kept in NFC; widths are screen cells.
        TextCase{"Cafe\xCC\x81", false, "Caf\xC3\xA9"}, TextCase{"東京都庁大阪", false, nullptr, false,
                                                                     "\"東京都庁大阪\" is longer than 10 characters"},
        TextCase{"東京都庁大", false, "東京都庁大"},
        TextCase{"01234567890", false, nullptr, false, "\"01234567890\" is longer than 10 characters"},
        TextCase{"a\x1b[2Jb", false, nullptr, false, "\"a [2Jb\" holds the control character U+001B"},
        TextCase{"a\x7f", false, nullptr, false, "\"a \" holds the control character U+007F"},
        TextCase{"a\xC2\x85", false, nullptr, false, "\"a\xC2\x85\" holds the control character U+0085"},
        // Formulas are kept as written and flagged; nothing evaluates them.
        TextCase{"=HYPERLINK(\"x\")", false, nullptr, false, "\"=HYPERLINK(\"x\")\" is longer than 10 characters"},
        TextCase{"=1+2", false, "=1+2", true}, TextCase{" =SUM(A1)", false, "=SUM(A1)", true},
        TextCase{"+49 30", false, "+49 30", true}, TextCase{"-spare", false, "-spare", true},
        TextCase{"@cmd", false, "@cmd", true}, TextCase{"a=b", false, "a=b", false}, TextCase{"", false, ""}));

// An equals sign counts at the start alone, so "Lamp = 2 bulbs" is plain text, and so is an empty
// one.
TEST(Formulas, LookLikeWhatASpreadsheetRuns) {
  EXPECT_TRUE(looks_like_formula("=HYPERLINK(\"http://example.com\",\"click\")"));
  EXPECT_TRUE(looks_like_formula("=cmd|' /C calc'!A0"));
  EXPECT_TRUE(looks_like_formula("@SUM(1+1)"));
  EXPECT_FALSE(looks_like_formula("Lamp = 2 bulbs"));
  EXPECT_FALSE(looks_like_formula(""));
}

}  // namespace
}  // namespace inv::importing
