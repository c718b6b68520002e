/*
 * Checks how amounts written with either decimal convention become whole cents, and what is said
 * when they can't. An AmountStyle first observes the amounts of a file and settles on point,
 * comma, both or unknown; the parsers then consult it where a text could be read two ways. The
 * table tries texts with an empty style, and the tests after it show the style deciding. Whole
 * numbers follow the same reading, with a range on top.
 */
#include "import/amounts.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace inv::importing {
namespace {

// Builds the style as an import would, by showing it every amount before any is parsed.
AmountStyle file_showing(std::initializer_list<const char*> amounts) {
  AmountStyle s;
  for (const char* a : amounts) s.observe(a);
  return s;
}

// One text and its outcome. With `error` set the text must be refused with exactly that message,
// and `cents` is not looked at.
struct Amount {
  const char* text;
  int64_t cents;  // when taken
  const char* error = nullptr;
};

class Amounts : public ::testing::TestWithParam<Amount> {};

// In a file whose other amounts show nothing of its convention.
TEST_P(Amounts, ReadAlone) {
  const Amount& c = GetParam();
  const Parsed<int64_t> p = parse_amount(c.text, AmountStyle{});
  if (c.error) {
    EXPECT_EQ(p.error, c.error) << c.text;
  } else {
    // An empty error is what marks success, so it is checked along with the value: a blank text is
    // taken as 0.
    EXPECT_EQ(p.error, "") << c.text;
    EXPECT_EQ(p.value, c.cents) << c.text;
  }
}

// With two kinds of mark the last is the decimal one. A single mark before three digits is
// ambiguous if it could group them, as in 12.500; 1234.500 could not be grouped, so it is 1234.50.
// Zeros past the second decimal are dropped, other digits refused. Some literals are split because
// a hex escape would swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Import, Amounts,
    ::testing::Values(
        Amount{"1,234.50", 123450}, Amount{"1.234,50", 123450}, Amount{"1234,50", 123450}, Amount{"1 234,50", 123450},
        Amount{"1\xC2\xA0"
               "234,50",
               123450},
        Amount{"1\xE2\x80\xAF"
               "234,50",
               123450},
        Amount{"1'234.50", 123450}, Amount{"$1,234.50", 123450}, Amount{"\xE2\x82\xAC 12,50", 1250},
        Amount{"12,50 \xE2\x82\xAC", 1250}, Amount{"12.50 EUR", 1250},
        Amount{"CHF 1'000.-", 0, "\"CHF 1'000.-\" is not an amount"},
        Amount{"\xC2\xA3"
               "3",
               300},
        Amount{"1,234,567.89", 123456789}, Amount{"1.234.567,89", 123456789}, Amount{"1,234,567", 123456700},
        Amount{"1.234.567", 123456700}, Amount{"12.5", 1250}, Amount{"0,5", 50}, Amount{".75", 75}, Amount{",75", 75},
        Amount{"0.125", 0, "\"0.125\" has more than 2 decimals"},
        Amount{"12.500", 0,
               "\"12.500\" could be 12500 or 12.500, and no other amount in the file says which: write 12500 or "
               "12.500,00"},
        Amount{"1234.500", 123450}, Amount{"7", 700}, Amount{"  42  ", 4200}, Amount{"", 0}, Amount{"-5", -500},
        Amount{"-$5.25", -525}, Amount{"$-5.25", -525}, Amount{"(5.00)", -500}, Amount{"+3", 300},
        Amount{"999999999.99", 99999999999},
        Amount{"1000000000", 0, "\"1000000000\" is too large: an amount has at most 9 digits before the decimals"},
        Amount{"1,234", 0,
               "\"1,234\" could be 1234 or 1.234, and no other amount in the file says which: write 1234 or 1,234.00"},
        Amount{"1.234", 0,
               "\"1.234\" could be 1234 or 1.234, and no other amount in the file says which: write 1234 or 1.234,00"},
        Amount{"1,23,456", 0, "\"1,23,456\" has its digits grouped irregularly"},
        Amount{"12,3456.00", 0, "\"12,3456.00\" has its digits grouped irregularly"},
        Amount{"1.2.3", 0, "\"1.2.3\" has its digits grouped irregularly"},
        Amount{"1,234.5,6", 0, "\"1,234.5,6\" is not an amount"}, Amount{"1..5", 0, "\"1..5\" is not an amount"},
        Amount{"12 apples", 0, "\"12 apples\" is not an amount"}, Amount{"n/a", 0, "\"n/a\" is not an amount"},
        Amount{"-", 0, "\"-\" is not an amount"}, Amount{"=1+2", 0, "\"=1+2\" is not an amount"},
        Amount{"$$5", 0, "\"$$5\" is not an amount"}, Amount{"--5", 0, "\"--5\" is not an amount"},
        Amount{"(-5)", 0, "\"(-5)\" is not an amount"}, Amount{"5.", 0, "\"5.\" is not an amount"},
        Amount{"1e5", 0, "\"1e5\" is not an amount"}, Amount{"0x10", 0, "\"0x10\" is not an amount"}));

TEST(AmountStyle, TheFileDecidesWhatOneSeparatorBeforeThreeDigitsMeans) {
  // 12.50 settles it; n/a is no amount, and 1,234 could be either, so neither counts.
  const AmountStyle points = file_showing({"12.50", "n/a", "1,234"});
  EXPECT_EQ(points.decimal(), AmountStyle::Decimal::Point);
  // The comma must now be grouping: 1234 units, or 123400 cents.
  EXPECT_EQ(parse_amount("1,234", points).value, 123400);
  // The point is now decimal: 1.230 is 1.23, while 1.234 would lose its last digit.
  EXPECT_EQ(parse_amount("1.230", points).value, 123);
  EXPECT_EQ(parse_amount("1.234", points).error, "\"1.234\" has more than 2 decimals");

  const AmountStyle commas = file_showing({"1.234,50"});
  EXPECT_EQ(commas.decimal(), AmountStyle::Decimal::Comma);
  EXPECT_EQ(parse_amount("1.234", commas).value, 123400);
  EXPECT_EQ(parse_amount("1,234", commas).error, "\"1,234\" has more than 2 decimals");

  // Grouping shows the convention as well as decimals do.
  EXPECT_EQ(file_showing({"1,234,567"}).decimal(), AmountStyle::Decimal::Point);
  EXPECT_EQ(file_showing({"1.234.567"}).decimal(), AmountStyle::Decimal::Comma);
  // Blanks group in both conventions, 1234 has no mark and 1,234 is ambiguous, so nothing is
  // learned.
  EXPECT_EQ(file_showing({"1 234 567", "1234", "1,234"}).decimal(), AmountStyle::Decimal::Unknown);

  // Contradicting amounts don't let the later one win; ambiguous texts stay refused, with a
  // message that names the conflict.
  const AmountStyle both = file_showing({"12.50", "12,50"});
  EXPECT_EQ(both.decimal(), AmountStyle::Decimal::Both);
  EXPECT_EQ(parse_amount("1,234", both).error,
            "\"1,234\" could be 1234 or 1.234, and the file's other amounts use both conventions: write 1234 or "
            "1,234.00");
  // What is plain by itself stays plain in any file.
  EXPECT_EQ(parse_amount("1.234,50", points).value, 123450);
  EXPECT_EQ(parse_amount("12,50", both).value, 1250);
}

TEST(WholeNumbers, QuantitiesAndCheckNumbers) {
  const AmountStyle none;
  EXPECT_EQ(parse_whole("3", none, 999'999).value, 3);
  EXPECT_EQ(parse_whole(" 12 ", none, 999'999).value, 12);
  EXPECT_EQ(parse_whole("", none, 999'999).value, 0);
  // Decimals are accepted when they are zero.
  EXPECT_EQ(parse_whole("2.0", none, 999'999).value, 2);
  EXPECT_EQ(parse_whole("1 000", none, 999'999).value, 1000);
  // The limit itself is allowed; one more is refused.
  EXPECT_EQ(parse_whole("999999", none, 999'999).value, 999'999);
  EXPECT_EQ(parse_whole("1000000", none, 999'999).error, "\"1000000\" is over 999,999");
  // Far more digits than 64 bits hold: it must be reported as too large, not wrap into range.
  EXPECT_EQ(parse_whole("99999999999999999999999", none, 999'999).error, "\"99999999999999999999999\" is over 999,999");
  EXPECT_EQ(parse_whole("1.5", none, 999'999).error, "\"1.5\" is not a whole number");
  EXPECT_EQ(parse_whole("-2", none, 999'999).error, "\"-2\" is below 0");
  EXPECT_EQ(parse_whole("$3", none, 999'999).error, "\"$3\" is not a whole number");
  EXPECT_EQ(parse_whole("two", none, 999'999).error, "\"two\" is not a whole number");
  EXPECT_EQ(parse_whole("1,000", none, 999'999).error,
            "\"1,000\" could be 1000 or 1.000, and no other amount in the file says which: write 1000 or 1,000.00");
  EXPECT_EQ(parse_whole("1,000", file_showing({"3.50"}), 999'999).value, 1000);
  // The same text under a decimal comma is 1.000, so 1 and not 1000.
  EXPECT_EQ(parse_whole("1,000", file_showing({"3,50"}), 999'999).value, 1);
}

}  // namespace
}  // namespace inv::importing
