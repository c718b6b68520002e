/*
 * Checks the arithmetic between numeric text and scaled integers by plain input and expected
 * output: reading text at a given scale, writing a scaled integer as digits, and dividing with
 * rounding. Reading and dividing both round halves away from zero.
 */
#include "platform/runtime/fields/number_text.h"

#include <gtest/gtest.h>

namespace inv::rt {
namespace {

struct ReadCase {
  const char* text;
  int scale;
  // No value means the text was refused, which differs from 0, the result for empty text.
  std::optional<int64_t> scaled;
};

class ReadScaled : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadScaled, ReadsTheDigitsExactly) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(read_scaled(c.text, c.scale), c.scaled) << c.text;
}

// At scale 2, 0.125 is 12.5 and reads as 13. Eighteen nines still fit, but seventeen nines before
// the point would need nineteen digits and are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadScaled,
    ::testing::Values(ReadCase{"999999999.99", 2, 99999999999}, ReadCase{"  12.5  ", 2, 1250},
                      ReadCase{"0.125", 2, 13}, ReadCase{"-0.125", 2, -13}, ReadCase{"$1,234.5", 2, 123450},
                      ReadCase{"+7", 0, 7}, ReadCase{".5", 0, 1}, ReadCase{"", 2, 0}, ReadCase{"000123", 0, 123},
                      ReadCase{"9999999999999999.99", 2, 999999999999999999},
                      ReadCase{"99999999999999999", 2, std::nullopt}, ReadCase{"1.2.3", 2, std::nullopt},
                      ReadCase{"12-", 0, std::nullopt}, ReadCase{"abc", 0, std::nullopt},
                      ReadCase{"-", 0, std::nullopt}));

TEST(PlainNumber, DigitsPointAndSign) {
  EXPECT_EQ(plain_number(123450, 2), "1234.50");
  EXPECT_EQ(plain_number(-5, 2), "-0.05");
  EXPECT_EQ(plain_number(0, 2), "0.00");
  EXPECT_EQ(plain_number(42, 0), "42");
  EXPECT_EQ(plain_number(99999999999, 2), "999999999.99");
}

TEST(DivideRounded, HalfAwayFromZero) {
  EXPECT_EQ(divide_rounded(125, 10), 13);
  // Plain integer division would cut -12.5 to -12.
  EXPECT_EQ(divide_rounded(-125, 10), -13);
  EXPECT_EQ(divide_rounded(124, 10), 12);
  EXPECT_EQ(divide_rounded(-124, 10), -12);
  EXPECT_EQ(divide_rounded(7, 1), 7);
}

}  // namespace
}  // namespace inv::rt
