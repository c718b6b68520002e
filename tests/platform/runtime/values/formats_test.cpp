// Numbers and dates written and read under regional settings other than the
// defaults: symbols before and after, the separators swapped or left out,
// dates in each order with two- and four-digit years.
#include "platform/runtime/values/formats.h"

#include <gtest/gtest.h>

#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/numbers.h"

namespace inv::rt {
namespace {

Formats euro() {
  Formats f;
  f.currency = "EUR";
  f.currency_after = true;
  f.currency_space = true;
  f.decimal = ',';
  f.group = '.';
  f.date_order = DateOrder::DayMonthYear;
  f.date_separator = '.';
  return f;
}

Formats crowns() {
  Formats f;
  f.currency = "kr";
  f.currency_after = true;
  f.currency_space = true;
  f.decimal = ',';
  f.group = ' ';
  f.date_order = DateOrder::YearMonthDay;
  f.date_separator = '-';
  f.four_digit_year = true;
  return f;
}

Formats pounds() {
  Formats f;
  f.currency = "£";
  return f;
}

Formats euro_sign() {
  Formats f = euro();
  f.currency = "€";
  return f;
}

// A symbol two columns wide.
Formats yen() {
  Formats f;
  f.currency = "円";
  f.currency_after = true;
  return f;
}

struct NumberCase {
  Formats (*formats)();
  double value;
  const char* picture;
  const char* expected;
};

class SettingsNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingsNumberTest, Formats) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(format_number(c.value, *parse_number_picture(c.picture), c.formats()), c.expected)
      << c.value << " in " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsNumberTest,
    ::testing::Values(
        // A symbol after the amount, a blank before it: the digits move left.
        NumberCase{euro, 1234.5, "$13.2", " 1.234,50 EUR"}, NumberCase{euro, 5, "$9", "    5 EUR"},
        NumberCase{euro, -1234, "$10", "-1.234 EUR"}, NumberCase{euro, 12345, "$9", "12.345EUR"},
        NumberCase{euro, 123456, "$9", "  123.456"}, NumberCase{euro, 12345678, "$9", "*********"},
        NumberCase{euro, 1234567.891, "#12.2", "1.234.567,89"}, NumberCase{euro, 0, "#5.1", "  0,0"},
        // The sign still needs a free position.
        NumberCase{euro, -99999, "#6", "******"}, NumberCase{euro, -9999, "#6", "-9.999"},
        // A blank groups the thousands; a wider symbol costs its columns.
        NumberCase{crowns, 1234567.5, "$15.2", "1 234 567,50 kr"}, NumberCase{crowns, 123456, "$9", "123 456kr"},
        NumberCase{crowns, 12345, "$9", "12 345 kr"},
        // One character before the digits, as the dollar.
        NumberCase{pounds, 1234.5, "$10.2", " £1,234.50"}, NumberCase{pounds, -5, "$6", "   -£5"},
        // A symbol takes the columns of its characters, not its bytes; a wide
        // one gives way where the digits need its columns.
        NumberCase{euro_sign, 1234.5, "$13.2", "   1.234,50 €"}, NumberCase{euro_sign, 12345, "$8", "12.345 €"},
        NumberCase{yen, 1234, "$7", "1,234円"}, NumberCase{yen, 12345, "$7", " 12,345"}));

TEST(SettingsNumbers, WithoutGroupingOrSymbolTheDigitsTakeEveryColumn) {
  Formats f;
  f.group = '\0';
  f.currency.clear();
  EXPECT_EQ(format_number(1234567, *parse_number_picture("$7"), f), "1234567");
  EXPECT_EQ(format_scaled(-123456789, 2, *parse_number_picture("#12.2"), f), " -1234567.89");
}

TEST(SettingsNumbers, TheDefaultsAreTheDollarAndPoint) {
  const Formats f;
  EXPECT_EQ(f, formats());
  EXPECT_EQ(format_number(1234.5, *parse_number_picture("$13.2"), f), "    $1,234.50");
  EXPECT_EQ(format_short_date(day_number(1994, 1, 5), f), " 1/05/94");
  EXPECT_EQ(format_long_date(day_number(2026, 12, 21), f), "December 21, 2026    ");
}

TEST(SettingsNumbers, ReadsTheSettingsSeparators) {
  const NumberFormat german = euro().number_format();
  EXPECT_EQ(parse_number("1.234,50", german), 1234.5);
  EXPECT_EQ(parse_number("1234,5", german), 1234.5);
  EXPECT_EQ(parse_number("-12,25", german), -12.25);
  // A point among decimals, or out of its place among the thousands, is no number.
  EXPECT_FALSE(parse_number("1234.50", german));
  EXPECT_FALSE(parse_number("12.34,5", german));
  EXPECT_EQ(parse_number("1 234 567,5", crowns().number_format()), 1234567.5);
  Formats none;
  none.group = '\0';
  EXPECT_FALSE(parse_number("1,234", none.number_format()));
  EXPECT_EQ(parse_number("1234.5", none.number_format()), 1234.5);
}

struct DateCase {
  Formats (*formats)();
  int year, month, day;
  const char* short_date;
  const char* long_date;
};

class SettingsDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(SettingsDateTest, WritesAndReadsBack) {
  const DateCase& c = GetParam();
  const Formats f = c.formats();
  const int32_t d = day_number(c.year, c.month, c.day);
  EXPECT_EQ(format_short_date(d, f), c.short_date);
  EXPECT_EQ(format_long_date(d, f), std::string(c.long_date) + std::string(21 - std::string(c.long_date).size(), ' '));
  EXPECT_EQ(static_cast<int>(format_short_date(d, f).size()), short_date_columns(f));
  // What is shown reads back as the same day.
  const DateReading back = read_short_date(format_short_date(d, f), day_number(2026, 6, 1), f);
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.day, d);
}

Formats four_digit_defaults() {
  Formats f;
  f.four_digit_year = true;
  return f;
}
Formats day_first_slashes() {
  Formats f;
  f.date_order = DateOrder::DayMonthYear;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsDateTest,
    ::testing::Values(DateCase{euro, 1994, 1, 5, "05.01.94", "5 January 1994"},
                      DateCase{euro, 2026, 12, 21, "21.12.26", "21 December 2026"},
                      DateCase{crowns, 2026, 3, 9, "2026-03-09", "9 March 2026"},
                      DateCase{four_digit_defaults, 1994, 1, 5, " 1/05/1994", "January 5, 1994"},
                      DateCase{day_first_slashes, 2026, 12, 1, "01/12/26", "1 December 2026"}));

TEST(SettingsDates, NoDateIsTheSeparatorsAlone) {
  EXPECT_EQ(format_short_date(NO_DATE, euro()), "  .  .  ");
  EXPECT_EQ(format_short_date(NO_DATE, crowns()), "    -  -  ");
  EXPECT_EQ(format_short_date(NO_DATE, four_digit_defaults()), "  /  /    ");
}

TEST(SettingsDates, EntryTakesThePartsInTheSettingsOrder) {
  const int32_t today = day_number(2026, 6, 1);
  EXPECT_EQ(read_short_date("3/4/26", today, euro()).day, day_number(2026, 4, 3));
  EXPECT_EQ(read_short_date("3/4/26", today, Formats{}).day, day_number(2026, 3, 4));
  EXPECT_EQ(read_short_date("26-4-3", today, crowns()).day, day_number(2026, 4, 3));
  EXPECT_EQ(read_short_date("2026.4.3", today, crowns()).day, day_number(2026, 4, 3));
  // A day that is no month in the month's place is refused, with the form expected.
  EXPECT_EQ(read_short_date("12/31/26", today, euro()).problem,
            "Months run from 1 to 12. Type the date as d.m.yy or d.m.yyyy, such as 15.03.26 or 15.03.2026.");
  EXPECT_EQ(read_short_date("1.1.1800", today, euro()).problem,
            "Dates run from 01.01.1801 to 31.12.2099. Type the date as d.m.yy or d.m.yyyy, such as 15.03.26 or "
            "15.03.2026.");
  EXPECT_EQ(read_short_date("2026-02-30", today, crowns()).problem,
            "February 2026 has 28 days. Type the date as yy-m-d or yyyy-m-d, such as 26-03-15 or 2026-03-15.");
}

TEST(SettingsValidity, RefusesWhatCannotBeReadBack) {
  EXPECT_EQ(invalid(Formats{}), "");
  EXPECT_EQ(invalid(euro()), "");
  Formats f;
  f.group = '.';
  EXPECT_NE(invalid(f), "");  // the same separator twice
  f = Formats{};
  f.currency = "US$$";
  EXPECT_NE(invalid(f), "");
  f.currency = "1$";
  EXPECT_NE(invalid(f), "");
  f = Formats{};
  f.decimal = ';';
  EXPECT_NE(invalid(f), "");
  // Settings that cannot be used leave the defaults in force.
  set_formats(f);
  EXPECT_EQ(formats(), Formats{});
  set_formats(euro());
  EXPECT_EQ(formats(), euro());
  set_formats(Formats{});
}

}  // namespace
}  // namespace inv::rt
