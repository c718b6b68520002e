/*
 * Checks the layer between fields and variables. VarRef gives text, decimals, whole numbers and
 * reals one interface, and each test writes through a reference and then reads the variable itself
 * to see what arrived. Picture tells how wide a value is on screen, and picture_text() joins the
 * two by turning a referenced variable into its display text.
 */
#include <gtest/gtest.h>

#include "platform/runtime/fields/fields.h"
#include "platform/runtime/values/dates.h"

namespace inv::rt {
namespace {

TEST(VarRef, TextVariables) {
  Str<6> s("ab");
  VarRef v(s);
  EXPECT_TRUE(v.is_text());
  EXPECT_EQ(v.text(), "ab    ");
  v.set_text("abcdefgh");
  // Text that is too long is cut to the variable's length; shorter text reads back padded with
  // blanks.
  EXPECT_EQ(s.str(), "abcdef");
  Memo<10> m;
  VarRef mv(m);
  mv.set_text("0123456789xyz");
  EXPECT_EQ(m.text, "0123456789");
  EXPECT_EQ(mv.size(), 10);
  EXPECT_TRUE(VarRef().empty());
}

TEST(VarRef, DecimalsAreExact) {
  Dec<11, 2> d;
  VarRef v(d);
  EXPECT_TRUE(v.set_scaled(99999999999, 2));
  EXPECT_EQ(d.scaled, 99999999999);
  EXPECT_EQ(v.scaled(2), 99999999999);
  EXPECT_EQ(v.text(), "999999999.99");
  // A refused value leaves the variable as it was, which the next line confirms.
  EXPECT_FALSE(v.set_scaled(100000000000, 2));  // 11 digits at most
  EXPECT_EQ(d.scaled, 99999999999);
  EXPECT_TRUE(v.set_scaled(12345, 3));  // 12.345 rounds to 12.35
  EXPECT_EQ(d.scaled, 1235);
  // The stored 12.35 is rounded for a scale of 0. A scale of 4 merely appends zeros: 1235 becomes
  // 123500.
  EXPECT_EQ(v.scaled(0), 12);
  EXPECT_EQ(v.scaled(4), 123500);
  v.set_text("-0.005");
  // -0.005 is minus half a hundredth and rounds away from zero to -1.
  EXPECT_EQ(d.scaled, -1);
}

struct RangeCase {
  const char* name;
  int64_t value;
  // Whether the value fits an unsigned 8-bit, a signed 16-bit and a signed 32-bit variable, in
  // that order.
  bool byte, shrt, lng;
};

class WholeNumbers : public ::testing::TestWithParam<RangeCase> {};

TEST_P(WholeNumbers, HoldOnlyTheirRange) {
  const RangeCase& c = GetParam();
  // The three variables start at 9, a value no case writes, so a refused write can be told from a
  // stored one.
  uint8_t b = 9;
  int16_t s = 9;
  int32_t l = 9;
  EXPECT_EQ(VarRef(b).set_scaled(c.value, 0), c.byte);
  EXPECT_EQ(VarRef(s).set_scaled(c.value, 0), c.shrt);
  EXPECT_EQ(VarRef(l).set_scaled(c.value, 0), c.lng);
  EXPECT_EQ(b, c.byte ? c.value : 9);
  EXPECT_EQ(s, c.shrt ? c.value : 9);
  EXPECT_EQ(l, c.lng ? c.value : 9);
}

INSTANTIATE_TEST_SUITE_P(Values, WholeNumbers,
                         ::testing::Values(RangeCase{"Zero", 0, true, true, true},
                                           RangeCase{"ByteTop", 255, true, true, true},
                                           RangeCase{"PastByte", 256, false, true, true},
                                           RangeCase{"Negative", -1, false, true, true},
                                           RangeCase{"PastShort", 32768, false, false, true},
                                           RangeCase{"PastLong", 2147483648LL, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VarRef, RealsAndNumbersAsText) {
  double r = 0;
  VarRef v(r);
  EXPECT_TRUE(v.set_scaled(1005, 3));
  EXPECT_DOUBLE_EQ(r, 1.005);
  // The double nearest to 1.005 lies slightly below it, so rounding its binary value would give
  // 100.
  EXPECT_EQ(v.scaled(2), 101);  // 1.005 as typed, not as the nearest binary fraction
  v.set_number(2.5);
  EXPECT_EQ(v.text(), "2.5");
  int16_t s = 0;
  VarRef(s).set_number(1e9);
  // set_number() brings a value that is too large down to the top of the range, where set_scaled()
  // refuses it.
  EXPECT_EQ(s, 32767);
  VarRef(s).set_text("-12");
  EXPECT_EQ(s, -12);
  EXPECT_DOUBLE_EQ(VarRef(s).number(), -12);
}

TEST(PictureText, EveryKind) {
  Dec<11, 2> d(1270.625);
  int32_t qty = 12345;
  int32_t date = day_number(1994, 1, 5);
  Str<6> answer("no");
  uint8_t which = 3;
  Memo<126> memo;
  // 5 letters and 58 blanks fill one memo line of 63 columns, so "second" begins the next line.
  // The text expected below is the first line alone.
  memo = "first" + std::string(58, ' ') + "second";
  EXPECT_EQ(picture_text(Picture::numeric("$13.2"), d), "    $1,270.63");
  // 12345 needs more than four columns, so the field fills with asterisks and shows no misleading
  // part of the number.
  EXPECT_EQ(picture_text(Picture::numeric("#4"), qty), "****");
  EXPECT_EQ(picture_text(Picture::short_date(), date), " 1/05/94");
  EXPECT_EQ(picture_text(Picture::text(4), answer), "no  ");
  EXPECT_EQ(picture_text(Picture::option({"Yes", "No"}), answer), "no");
  EXPECT_EQ(picture_text(Picture::option({"A", "B", "C"}), which), "C");
  EXPECT_EQ(picture_text(Picture::memo(3, 63), memo), "first" + std::string(58, ' '));
}

TEST(Picture, Geometry) {
  EXPECT_EQ(Picture::numeric("$13.2").width, 13);
  EXPECT_THROW(Picture::numeric("13"), std::invalid_argument);
  const Picture o = Picture::option({"Yes", "No", "Maybe"}, 3);
  // With gaps of three, Yes takes offsets 0 to 2, No 6 and 7, and Maybe 11 to 15, which makes a
  // width of 16. The option index counts from 0.
  EXPECT_EQ(o.option_column(2), 11);
  EXPECT_EQ(o.width, 16);
  EXPECT_EQ(Picture::short_date().width, 8);
}

}  // namespace
}  // namespace inv::rt
