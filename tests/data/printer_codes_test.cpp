// Checking and converting printer control codes.
#include "data/printer_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/keyboard/keys.h"
#include "support/harness.h"

namespace inv::data {
namespace {

// One row of the table that CodeChecks runs: text and mode go to code_field_problem, and problem
// is the exact message it must return. The name becomes the last part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct Check {
  const char* name;
  std::string text;
  uint8_t mode;
  std::string problem;  // empty: valid
};

// GoogleTest finds this by argument lookup and prints the case's name when it reports a parameter,
// in place of the raw bytes of the struct.
void PrintTo(const Check& c, std::ostream* os) { *os << c.name; }

// Twenty codes: the longest decimal text an 80-character field holds.
std::string twenty_codes() {
  std::string s;
  // The blank goes before each code but the first, so the text ends in a digit: 20 codes of 3
  // digits and 19 blanks make 79 characters.
  for (int i = 0; i < MAX_CODES; ++i) s += (i ? " " : "") + std::string("027");
  return s;
}

// Once trailing blanks are dropped, n decimal codes take 4n - 1 characters. "027 015" has 7 and
// fits; "27 15" has 5 and "027 01" has 6, so both get the three-numbers message. In "027  15" the
// fourth character is a good separator and the second code is " 15", which is why the complaint is
// about a digit and not about the separator.
const Check CHECKS[] = {
    {"BlankIsValidInBothModes", "     ", code_mode::DECIMAL, ""},
    {"BlankAscii", "", code_mode::ASCII, ""},
    {"TwoCodes", "027 015", code_mode::DECIMAL, ""},
    {"TrailingBlanksDoNotCount", "027 015      ", code_mode::DECIMAL, ""},
    {"TwentyCodes", twenty_codes(), code_mode::DECIMAL, ""},
    {"HighestCode", "255", code_mode::DECIMAL, ""},
    {"NoLeadingZeros", "27 15", code_mode::DECIMAL, "Enter three numbers separated by blanks."},
    {"ACodeCutShort", "027 01", code_mode::DECIMAL, "Enter three numbers separated by blanks."},
    {"CommaSeparator", "027,015", code_mode::DECIMAL, "Non Blank separator found.  Please reenter."},
    {"Letters", "027 0x5", code_mode::DECIMAL, "Non numberic entry found.  Please reenter."},
    {"SignIsNoDigit", "-01", code_mode::DECIMAL, "Non numberic entry found.  Please reenter."},
    {"LeadingBlankIsNoDigit", "027  15", code_mode::DECIMAL, "Non numberic entry found.  Please reenter."},
    {"TooHigh", "300", code_mode::DECIMAL, "Code greater than 255 found. Please reenter."},
    {"TooHighSecond", "027 256", code_mode::DECIMAL, "Code greater than 255 found. Please reenter."},
    // The first failure ends the check: the first code is too high before the
    // second one has its separator looked at.
    {"FirstFailureWins", "999,abc", code_mode::DECIMAL, "Code greater than 255 found. Please reenter."},
    {"AsciiCharacters", "\x1b\x0f", code_mode::ASCII, ""},
    {"AsciiTrailingBlanks", "\x1b@   ", code_mode::ASCII, ""},
    {"AsciiInnerBlank", "\x1b @", code_mode::ASCII, "Blank entry found.  Please reenter."},
    {"AsciiTwentyCharacters", std::string(20, '\x1b'), code_mode::ASCII, ""},
    {"AsciiMoreThanTwentyCodes", std::string(21, '\x1b'), code_mode::ASCII,
     "More than 20 codes found.  Please reenter."},
};

class CodeChecks : public ::testing::TestWithParam<Check> {};

TEST_P(CodeChecks, AnswerAndMessage) {
  const Check& c = GetParam();
  EXPECT_EQ(code_field_problem(c.text, c.mode), c.problem);
}

// The generator names each test after its row, as in Each/CodeChecks.AnswerAndMessage/TooHigh;
// without it the rows would be known by index only.
INSTANTIATE_TEST_SUITE_P(Each, CodeChecks, ::testing::ValuesIn(CHECKS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decedit, ShowsTheMessageAndAnswersZero) {
  test::Headless h;
  // Neither of the two answers, so a run that never assigns it fails the comparison below.
  uint8_t answer = 9;
  // The steps are queued before the run: the screen is searched while the message is up, and only
  // then does Enter answer it.
  h.script()
      .check([] { EXPECT_TRUE(test::Headless::dump().find("Non Blank separator found.") != std::string::npos); })
      .key(keys::ENTER);
  EXPECT_TRUE(h.run([&] { answer = DECEDIT("027,015", code_mode::DECIMAL); }));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(h.script().done());
  // No step is queued for this second run: valid text gets its answer of 1 without a scripted key.
  EXPECT_TRUE(h.run([&] { answer = DECEDIT("027 015", code_mode::DECIMAL); }));
  EXPECT_EQ(answer, 1);
}

TEST(CodeConversions, DecimalToCharactersAndBack) {
  // The mode names the form wanted, not the form given: ASCII turns decimal text into bytes,
  // DECIMAL turns bytes into text. In code_field_problem it names the form of the text being
  // checked.
  EXPECT_EQ(convert_codes("027 120", code_mode::ASCII).text, "\x1b\x78");
  EXPECT_EQ(convert_codes("\x1b\x78", code_mode::DECIMAL).text, "027 120");
  // The length is given because the first byte is zero, which would otherwise end the literal and
  // leave an empty string.
  EXPECT_EQ(convert_codes("000 255 032 009", code_mode::ASCII).text, std::string("\0\xff \t", 4));
  EXPECT_EQ(convert_codes(std::string("\0\xff", 2), code_mode::DECIMAL).text, "000 255");
  EXPECT_EQ(convert_codes("    ", code_mode::ASCII).text, "");
  // Blanks at the end are padding here too; they do not become "032 032 032 032".
  EXPECT_EQ(convert_codes("    ", code_mode::DECIMAL).text, "");
  // The number of codes comes from the length: a code cut short is left out.
  EXPECT_EQ(convert_codes("027 01", code_mode::ASCII).text, "\x1b");
  EXPECT_EQ(convert_codes(twenty_codes(), code_mode::ASCII).text, std::string(20, '\x1b'));
  EXPECT_EQ(convert_codes(std::string(20, '\x1b'), code_mode::DECIMAL).text, twenty_codes());
  for (const auto& r : {convert_codes("027 120", code_mode::ASCII), convert_codes("\x1bx", code_mode::DECIMAL)})
    EXPECT_EQ(r.warning, "");
}

TEST(CodeConversions, WarningsGoOn) {
  // The inner blank that code_field_problem refuses is converted here as code 032, with a warning
  // beside the result.
  auto blank = convert_codes("\x1b @", code_mode::DECIMAL);
  EXPECT_EQ(blank.text, "027 032 064");
  EXPECT_EQ(blank.warning, "Warning - Blank space found.");

  // An unreadable code sends no byte: nothing a user did not enter reaches the printer.
  auto letters = convert_codes("abc 015", code_mode::ASCII);
  EXPECT_EQ(letters.text, "\x0f");
  EXPECT_EQ(letters.warning, "Warning - Non Numeric entry found.");
  // The bad code in the middle is dropped and the one after it is still converted, so 27 and 15
  // remain.
  auto later = convert_codes("027 1x5 015", code_mode::ASCII);
  EXPECT_EQ(later.text, "\x1b\x0f");
  EXPECT_EQ(later.warning, "Warning - Non Numeric entry found.");
  auto high = convert_codes("027 300", code_mode::ASCII);
  EXPECT_EQ(high.text, "\x1b");
  EXPECT_EQ(high.warning, "Warning - Code greater than 255 found.");

  // Twenty codes fill the field; a code is never cut in half.
  auto many = convert_codes(std::string(25, 'A'), code_mode::DECIMAL);
  // 20 of the 25 characters are kept: 20 x 3 digits + 19 blanks = 79.
  EXPECT_EQ(many.text.size(), 79u);
  EXPECT_EQ(many.text.substr(0, 8), "065 065 ");
  EXPECT_EQ(many.warning, "Warning - Only 20 codes fit; the rest is left out.");
}

TEST(Prntog, ShowsAWarningAndReturnsTheConversion) {
  test::Headless h;
  std::string out;
  h.script()
      .check([] { EXPECT_TRUE(test::Headless::dump().find("Warning - Blank space found.") != std::string::npos); })
      .key(keys::ENTER);
  // The warning does not hold back the result: after Enter the caller gets the same text that
  // convert_codes gives for this input.
  EXPECT_TRUE(h.run([&] { out = PRNTOG("\x1b @", code_mode::DECIMAL); }));
  EXPECT_EQ(out, "027 032 064");
  EXPECT_TRUE(h.script().done());
}

}  // namespace
}  // namespace inv::data
