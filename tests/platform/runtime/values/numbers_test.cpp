#include "platform/runtime/values/numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace inv::rt {
namespace {

struct Case {
  double value;
  const char* picture;
  const char* expected;
};

class NumberPictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberPictureTest, Formats) {
  const Case& c = GetParam();
  EXPECT_EQ(format_number(c.value, c.picture), c.expected) << c.value << " in " << c.picture;
}

// The columns left after dollar, point and decimals hold groups of three digits with commas
// between, and a leftmost column that would fall on a comma takes a digit instead. "$9" leaves
// eight, seven digits and one comma, hence "$9999,999"; "$10.2" leaves six, "99,999", so 100000
// overflows. The double nearest 1.005 lies just below it: rounding its binary value would give
// 1.00, not 1.01.
INSTANTIATE_TEST_SUITE_P(
    Pictures, NumberPictureTest,
    ::testing::Values(
        // The largest value of each picture: a comma is never leftmost.
        Case{9999, "#4", "9999"}, Case{10000, "#4", "****"}, Case{1234, "#4", "1234"},
        Case{99999, "#6", "99,999"}, Case{100000, "#6", "******"},
        Case{999999, "#7", "999,999"}, Case{1000000, "#7", "*******"},
        Case{9999999, "#9", "9,999,999"}, Case{10000000, "#9", "*********"},
        Case{9999999, "$9", "$9999,999"}, Case{10000000, "$9", "*********"},
        Case{9999999, "$10", "$9,999,999"}, Case{10000000, "$10", "**********"},
        Case{99999999, "$11", "$99,999,999"}, Case{100000000, "$11", "***********"},
        Case{999999999, "$12", "$999,999,999"}, Case{1000000000, "$12", "************"},
        Case{99999.99, "$10.2", "$99,999.99"}, Case{100000, "$10.2", "**********"},
        // Rounding up into a digit the picture has no room for overflows.
        Case{99999.995, "$10.2", "**********"},
        // Blanks left of the first digit, commas among them; the dollar floats.
        Case{123, "#6", "   123"}, Case{1234, "#6", " 1,234"}, Case{1234, "$10", "    $1,234"},
        Case{5, "$9", "       $5"}, Case{12345, "$9", "  $12,345"}, Case{1234567, "$9", "$1234,567"},
        // Half-up rounding of the magnitude, in decimal.
        Case{1270.625, "#13.2", "     1,270.63"}, Case{12.5, "$9", "      $13"},
        Case{1.005, "#6.2", "  1.01"}, Case{2.675, "#6.2", "  2.68"}, Case{0.125, "#6.2", "  0.13"},
        Case{12.4, "#4", "  12"}, Case{999.5, "#4", "1000"}, Case{9.995, "$7.2", " $10.00"},
        // A negative value: a floating minus left of the digits and of the dollar,
        // asterisks when the picture has no blank left for it.
        Case{-1234.5, "$10.2", "-$1,234.50"}, Case{-12.5, "#4", " -13"}, Case{-50, "$9", "     -$50"},
        Case{-1234, "#6", "-1,234"}, Case{-12345, "#6", "******"}, Case{-999, "#4", "-999"},
        Case{-9999, "#4", "****"}, Case{-1234567, "$9", "*********"}, Case{-123456, "$9", "-$123,456"},
        Case{-75, "$11", "       -$75"}, Case{-0.004, "#6.2", "  0.00"}, Case{-0.005, "#6.2", " -0.01"},
        Case{-0.4, "$9", "       $0"},
        // Zero is a single 0 in the last integer position with its decimals.
        Case{0, "$10.2", "     $0.00"}, Case{0, "#4", "   0"}, Case{0, "$9", "       $0"},
        Case{-0.0, "#6.2", "  0.00"}, Case{0.004, "#6.2", "  0.00"}, Case{0.25, "$6.2", " $0.25"},
        // Decimals other than two.
        Case{3.14159, "#8.3", "   3.142"}, Case{1234567.5, "#13.1", "  1,234,567.5"}));

TEST(NumberPicture, NonFiniteValuesOverflow) {
  EXPECT_EQ(format_number(std::numeric_limits<double>::infinity(), "#5"), "*****");
  EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN(), "$6.2"), "******");
  // Finite, but far beyond a 64-bit integer: converting it to one before checking its size would
  // be undefined behaviour.
  EXPECT_EQ(format_number(1e300, "#6"), "******");
  // A picture built by hand without integer positions cannot show a digit.
  EXPECT_EQ(format_number(5, NumberPicture{false, 3, 2}), "***");
  EXPECT_EQ(format_number(5, NumberPicture{}), "");
}

TEST(NumberPicture, Parses) {
  const auto p = parse_number_picture("$13.2");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->dollar);
  EXPECT_EQ(p->width, 13);
  EXPECT_EQ(p->decimals, 2);
  const auto q = parse_number_picture("#6");
  ASSERT_TRUE(q);
  EXPECT_FALSE(q->dollar);
  EXPECT_EQ(q->width, 6);
  EXPECT_EQ(q->decimals, 0);
  // One integer column must remain: in "#4.2" the point and decimals take three of four, while
  // "#3.2" and "$4.2" leave none. A picture without decimals omits that part, so "#6.0" is
  // refused.
  for (const char* bad : {"", "#", "6", "@n6", "#6.", "#6.0", "#3.2", "$4.2", "$1", "#x", "#6.2x", "#-4"})
    EXPECT_FALSE(parse_number_picture(bad)) << bad;
  EXPECT_TRUE(parse_number_picture("#4.2"));
  EXPECT_THROW(format_number(1.0, "#x"), std::invalid_argument);
}

TEST(NumberPicture, ScaledValuesAreExact) {
  const auto p = *parse_number_picture("$13.2");
  // The second argument says how many digits are decimals: 127062500 with 5 is 1270.625, rounded
  // half up.
  EXPECT_EQ(format_scaled(127062500, 5, p), "    $1,270.63");
  EXPECT_EQ(format_scaled(100500, 5, p), "        $1.01");  // 1.005
  EXPECT_EQ(format_scaled(-100500, 5, p), "       -$1.01");
  EXPECT_EQ(format_scaled(-4, 3, p), "        $0.00") << "no sign on a value that rounds to zero";
  EXPECT_EQ(format_scaled(0, 2, p), "        $0.00");
  EXPECT_EQ(format_scaled(5, 3, p), "        $0.01");  // 0.005
  EXPECT_EQ(format_scaled(4, 3, p), "        $0.00");
  EXPECT_EQ(format_scaled(1234, 0, p), "    $1,234.00");
  // A negative scale multiplies: 12 with -3 is 12 times 1000.
  EXPECT_EQ(format_scaled(12, -3, p), "   $12,000.00");
  // The magnitude of the smallest int64_t does not fit in int64_t, so negating it to drop the sign
  // would overflow.
  EXPECT_EQ(format_scaled(std::numeric_limits<int64_t>::min(), 2, p), "*************");
  const auto whole = *parse_number_picture("#9");
  EXPECT_EQ(format_scaled(99999995, 1, whole), "*********");  // 9,999,999.5 rounds up
  EXPECT_EQ(format_scaled(99999994, 1, whole), "9,999,999");
}

TEST(NumberInput, ReadsWhatANumberFieldAccepts) {
  struct In {
    const char* text;
    double value;
  };
  // Empty or blank text counts as zero instead of failing, and the sign may stand on either side
  // of the dollar.
  for (const In& c : {In{"12", 12}, In{"  1,234.50 ", 1234.5}, In{"$1,234", 1234}, In{"-12.5", -12.5},
                      In{"+3", 3}, In{"$-7", -7}, In{"-$7", -7}, In{".5", 0.5}, In{"5.", 5},
                      In{"", 0}, In{"   ", 0}, In{"0", 0}}) {
    const auto v = parse_number(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  for (const char* bad :
       {"abc", "1.2.3", "12-", "$", "-", ".", ",5", "1e5", "1 2", "$$1", "--1", "1.5,0", "0x10"})
    EXPECT_FALSE(parse_number(bad)) << bad;
}

// Group separators stand only between groups of three integer digits: a
// decimal comma is never read as thousands.
TEST(NumberInput, GroupSeparatorsOnlyWhereTheyBelong) {
  struct In {
    const char* text;
    double value;
  };
  for (const In& c : {In{"1,234", 1234}, In{"12,345,678.5", 12345678.5}, In{"-$999,000", -999000},
                      In{"123,456", 123456}, In{"1234567", 1234567}})
    EXPECT_EQ(parse_number(c.text), c.value) << c.text;
  for (const char* bad : {"1234,50", "0,001", "05,000", "12,34", "1,2345", "1,,234", "1,234,", "1,234,56", "12,3456.7", "1,23.4"})
    EXPECT_FALSE(parse_number(bad)) << bad;
}

// The separators are the format's: a decimal comma with points between the groups.
TEST(NumberInput, TheSeparatorsAreTheFormats) {
  const NumberFormat comma{',', '.'};
  EXPECT_EQ(parse_number("1.234,50", comma), 1234.5);
  EXPECT_EQ(parse_number("1234,5", comma), 1234.5);
  EXPECT_EQ(parse_number("-$0,25", comma), -0.25);
  for (const char* bad : {"1234.50", "1,234.50", "1.23,4", "1,2,3"}) EXPECT_FALSE(parse_number(bad, comma)) << bad;
}

}  // namespace
}  // namespace inv::rt
