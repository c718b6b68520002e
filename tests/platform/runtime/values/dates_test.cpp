/*
 * Pins down how calendar dates map to day numbers and how those numbers are written and read as
 * text. day_number and ymd are inverses from 1801 to 2099; outside that span they answer with
 * NO_DATE or a year of 0 instead of failing. Reading a short date also needs a value for today,
 * which decides the century of a two-digit year. The tests pass a fixed today, so their results do
 * not depend on the clock.
 */
#include "platform/runtime/values/dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace inv::rt {
namespace {

TEST(Dates, DayNumbersStartOnFirstJanuary1801) {
  EXPECT_EQ(day_number(1801, 1, 1), 1);
  EXPECT_EQ(first_date(), 1);
  EXPECT_EQ(day_number(1801, 12, 31), 365);
  EXPECT_EQ(day_number(1802, 1, 1), 366);
  EXPECT_EQ(day_number(1900, 3, 1) - day_number(1900, 2, 28), 1);  // 1900 is no leap year
  EXPECT_EQ(day_number(2000, 3, 1) - day_number(2000, 2, 28), 2);  // 2000 is one
  EXPECT_EQ(last_date(), day_number(2099, 12, 31));
  // 299 years of 365 days make 109135; the 73 leap days from 1804 to 2096, with 1900 left out,
  // bring it to 109208.
  EXPECT_EQ(day_number(2099, 12, 31) - day_number(1801, 1, 1) + 1, 109208);
}

TEST(Dates, RoundTripsEveryDay) {
  // Counted up independently of day_number, one per calendar day, so a gap or a repeated number
  // shows at the first date it touches.
  int32_t expected = 1;
  for (int y = MIN_YEAR; y <= MAX_YEAR; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= days_in_month(y, m); ++d, ++expected) {
        // ASSERT rather than EXPECT: one wrong day would shift the comparison for the days after
        // it and flood the output.
        ASSERT_EQ(day_number(y, m, d), expected) << y << '-' << m << '-' << d;
        const Ymd back = ymd(expected);
        ASSERT_EQ(back.year, y);
        ASSERT_EQ(back.month, m);
        ASSERT_EQ(back.day, d);
      }
  // The loop steps once past the final day, hence the subtraction.
  EXPECT_EQ(expected - 1, last_date());
}

TEST(Dates, RejectsImpossibleAndOutOfRange) {
  EXPECT_FALSE(valid_date(2026, 2, 29));
  EXPECT_TRUE(valid_date(2024, 2, 29));
  EXPECT_FALSE(valid_date(2026, 13, 1));
  EXPECT_FALSE(valid_date(2026, 4, 31));
  EXPECT_FALSE(valid_date(1800, 12, 31));
  EXPECT_FALSE(valid_date(2100, 1, 1));
  EXPECT_EQ(day_number(2026, 2, 30), NO_DATE);
  // A day number outside the range yields a year of 0, which is how a caller can tell that there
  // is no date.
  EXPECT_EQ(ymd(0).year, 0);
  EXPECT_EQ(ymd(-1).year, 0);
  EXPECT_EQ(ymd(last_date() + 1).year, 0);
}

TEST(Dates, Weekdays) {
  EXPECT_EQ(weekday(day_number(1801, 1, 1)), 4);    // Thursday
  EXPECT_EQ(weekday(day_number(2026, 12, 21)), 1);  // Monday
  EXPECT_EQ(weekday(day_number(2000, 1, 1)), 6);    // Saturday
}

TEST(Dates, ShortForm) {
  EXPECT_EQ(format_short_date(day_number(2026, 12, 21)), "12/21/26");
  EXPECT_EQ(format_short_date(day_number(1994, 1, 5)), " 1/05/94");
  EXPECT_EQ(format_short_date(day_number(2000, 10, 1)), "10/01/00");
  // Two digits drop the century: this prints like 1 January 2001, and with today in 2026 it would
  // read back as 2001.
  EXPECT_EQ(format_short_date(day_number(1801, 1, 1)), " 1/01/01");
  EXPECT_EQ(format_short_date(0), "  /  /  ");
  EXPECT_EQ(format_short_date(last_date() + 1), "  /  /  ");
}

TEST(Dates, LongForm) {
  // The long form is padded with blanks to 21 columns: "December 21, 2026" has 17 characters, so
  // four blanks follow. Without a date the comma stays, followed by 20 blanks.
  EXPECT_EQ(format_long_date(day_number(2026, 12, 21)), "December 21, 2026    ");
  EXPECT_EQ(format_long_date(day_number(1994, 1, 5)), "January 5, 1994      ");
  EXPECT_EQ(format_long_date(day_number(2026, 9, 30)), "September 30, 2026   ");
  EXPECT_EQ(format_long_date(0), ",                    ");
  EXPECT_EQ(format_long_date(0).size(), 21u);
  EXPECT_EQ(month_name(5), "May");
  EXPECT_EQ(month_name(13), "");
}

// The day a text reads as; nothing when it is refused.
std::optional<int32_t> parsed(std::string_view text, int32_t today) {
  const DateReading r = read_short_date(text, today);
  // Refusal is told by the problem text, not by the day: an empty field is accepted and reads as
  // NO_DATE, so it comes back here as a value and not as nullopt.
  if (!r.problem.empty()) return std::nullopt;
  return r.day;
}

TEST(Dates, ParsesWhatAUserTypes) {
  // Puts the window of two-digit years at 1947 to 2046, which is why 46 and 47 below land a
  // century apart.
  const int32_t today = day_number(2026, 12, 21);
  struct In {
    const char* text;
    int32_t day;
  };
  for (const In& c : {In{"12/21/26", day_number(2026, 12, 21)}, In{" 1/05/94", day_number(1994, 1, 5)},
                      In{"1/5/94", day_number(1994, 1, 5)}, In{" 1/ 5/94 ", day_number(1994, 1, 5)},
                      In{"3-4-2001", day_number(2001, 3, 4)}, In{"3.4.1850", day_number(1850, 3, 4)},
                      In{"2/29/24", day_number(2024, 2, 29)},
                      // Two-digit years fall in the hundred years ending 20 years on.
                      In{"1/1/46", day_number(2046, 1, 1)}, In{"1/1/47", day_number(1947, 1, 1)},
                      In{"1/1/00", day_number(2000, 1, 1)},
                      In{"", NO_DATE}, In{"        ", NO_DATE}, In{"  /  /  ", NO_DATE}}) {
    const auto d = parsed(c.text, today);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(*d, c.day) << c.text;
  }
  // Besides impossible days and months, these cover too few or too many parts, a part left blank
  // while others are filled, a blank inside a number, and years of one or three digits.
  for (const char* bad : {"2/30/26", "13/01/26", "0/01/26", "1/00/26", "2/29/26", "12/21", "12/21/2026/1",
                          "12/  /26", "ab/cd/ef", "1/1/1800", "1/1/2100", "1/1/123", "1/1/6", "123/1/26",
                          "1 2/1/26"})
    EXPECT_FALSE(parsed(bad, today)) << bad;
}

// What the field says when it refuses a text: why, and the form it takes.
TEST(Dates, ARefusedTextSaysWhyAndWhatIsExpected) {
  const int32_t today = day_number(2026, 12, 21);
  const std::string expected = "Type the date as m/d/yy or m/d/yyyy, such as 3/15/26 or 3/15/2026.";
  struct Out {
    const char* text;
    std::string problem;
  };
  // A text that does not split into usable numbers gets the expected form alone; otherwise the
  // specific reason comes first. For 2/29/2100 the year range is reported, although 2100 has no 29
  // February either.
  for (const Out& c : {Out{"010126", expected}, Out{"12/21", expected}, Out{"1/1/123", expected},
                       Out{"ab/cd/ef", expected}, Out{"02/30/26", "February 2026 has 28 days. " + expected},
                       Out{"2/29/2100", "Dates run from 1/01/1801 to 12/31/2099. " + expected},
                       Out{"4/31/2024", "April 2024 has 30 days. " + expected},
                       Out{"13/01/26", "Months run from 1 to 12. " + expected},
                       Out{"1/1/1800", "Dates run from 1/01/1801 to 12/31/2099. " + expected}}) {
    const DateReading r = read_short_date(c.text, today);
    EXPECT_EQ(r.problem, c.problem) << c.text;
    // NO_DATE is also what an empty field reads as, so only the problem text separates the two.
    EXPECT_EQ(r.day, NO_DATE) << c.text;
  }
  // A four-digit year is taken as typed, whatever the window of two-digit years.
  EXPECT_EQ(read_short_date("03/15/2024", today).day, day_number(2024, 3, 15));
  EXPECT_EQ(read_short_date("12/01/2025", today).day, day_number(2025, 12, 1));
  EXPECT_EQ(read_short_date("1/1/1947", today).day, day_number(1947, 1, 1));
  // Typed as 90, this year would fall in the window as 1990; four digits bypass the window.
  EXPECT_EQ(read_short_date("1/1/2090", today).day, day_number(2090, 1, 1));
  EXPECT_TRUE(read_short_date("03/15/2024", today).problem.empty());
}

TEST(Dates, TwoDigitWindowMovesWithToday) {
  // The window now runs from 1911 to 2010, so 10 is its last year and 11 its first.
  const int32_t in_1990 = day_number(1990, 6, 1);
  EXPECT_EQ(parsed("1/1/10", in_1990), day_number(2010, 1, 1));
  EXPECT_EQ(parsed("1/1/11", in_1990), day_number(1911, 1, 1));
  // A window reaching past the last valid year makes such years impossible.
  EXPECT_FALSE(parsed("1/1/05", day_number(2090, 1, 1)));
  // Here the window is 2011 to 2110: 05 means 2105 and is refused, while 95 means 2095 and is
  // still within range.
  EXPECT_EQ(parsed("1/1/95", day_number(2090, 1, 1)), day_number(2095, 1, 1));
}

}  // namespace
}  // namespace inv::rt
