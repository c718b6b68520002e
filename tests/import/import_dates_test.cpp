/*
 * Checks how a date cell becomes a day number, given the order of day, month and year and the
 * current day. A table drives a single test: a row names either the date expected or the exact
 * message of refusal. The message matters because it tells the user which order was applied and
 * how to write the date instead.
 */
#include "import/import_dates.h"

#include <gtest/gtest.h>

#include "platform/runtime/values/dates.h"

namespace inv::importing {
namespace {

// Fixed, so results do not shift with the clock. The window runs from 79 years before this year to
// 20 after it: 46 reads as 2046, 47 as 1947.
const int32_t TODAY = rt::day_number(2026, 6, 15);  // two-digit years: 1947 to 2046

struct DateCase {
  const char* text;
  DateOrder order;
  rt::Ymd date;  // {0,0,0}: no date
  // Left null when the text must be accepted; when set, the date of the row is not looked at.
  const char* error = nullptr;
};

constexpr DateOrder MDY = DateOrder::MonthDayYear, DMY = DateOrder::DayMonthYear, YMD = DateOrder::YearMonthDay;

class Dates : public ::testing::TestWithParam<DateCase> {};

TEST_P(Dates, Read) {
  const DateCase& c = GetParam();
  const Parsed<int32_t> p = parse_import_date(c.text, c.order, TODAY);
  if (c.error) {
    EXPECT_EQ(p.error, c.error) << c.text;
    return;
  }
  ASSERT_EQ(p.error, "") << c.text;
  // Year 0 stands for a blank cell, which is accepted and gives NO_DATE, not an error.
  EXPECT_EQ(p.value, c.date.year ? rt::day_number(c.date.year, c.date.month, c.date.day) : rt::NO_DATE) << c.text;
}

// A four-digit year in front settles the order by itself, so 2024-03-31 reads alike under all
// three orders, and the refusal of 2023-02-29 does not mention one, while that of 24-02-30 does. A
// UTC offset does not move the day: 23:30 at -05:00 is already April 1 in UTC but stays March 31.
// Separators may not be mixed, and a year needs two or four digits. An impossible date is refused,
// not retried in another order: 31/3/2024 fails under month/day/year.
INSTANTIATE_TEST_SUITE_P(
    Import, Dates,
    ::testing::Values(
        // ISO 8601 whatever the regional order; a time of day is ignored.
        DateCase{"2024-03-31", MDY, {2024, 3, 31}}, DateCase{"2024-03-31", DMY, {2024, 3, 31}},
        DateCase{"2024-3-5", DMY, {2024, 3, 5}}, DateCase{"2024/03/31", MDY, {2024, 3, 31}},
        DateCase{"2024-03-31T10:15:00Z", MDY, {2024, 3, 31}}, DateCase{"2024-03-31 10:15", DMY, {2024, 3, 31}},
        DateCase{"2024-03-31T23:30:00-05:00", MDY, {2024, 3, 31}},
        // The regional order.
        DateCase{"3/31/2024", MDY, {2024, 3, 31}}, DateCase{"31/3/2024", DMY, {2024, 3, 31}},
        DateCase{"31.03.2024", DMY, {2024, 3, 31}}, DateCase{"03-04-2024", MDY, {2024, 3, 4}},
        DateCase{"03-04-2024", DMY, {2024, 4, 3}}, DateCase{" 1/5/94 ", MDY, {1994, 1, 5}},
        DateCase{"1/5/46", MDY, {2046, 1, 5}}, DateCase{"1/5/47", MDY, {1947, 1, 5}},
        DateCase{"29.02.24", DMY, {2024, 2, 29}}, DateCase{"24-03-31", YMD, {2024, 3, 31}},
        DateCase{"94.1.5", YMD, {1994, 1, 5}}, DateCase{"2024-03-31", YMD, {2024, 3, 31}},
        // Month names.
        DateCase{"31 Mar 2024", MDY, {2024, 3, 31}}, DateCase{"31-Mar-24", MDY, {2024, 3, 31}},
        DateCase{"March 31, 2024", DMY, {2024, 3, 31}}, DateCase{"5 sept 2023", DMY, {2023, 9, 5}},
        DateCase{"DECEMBER 1 1999", MDY, {1999, 12, 1}}, DateCase{"", MDY, {}}, DateCase{"   ", DMY, {}},
        // Refused, with a reason.
        DateCase{"31/3/2024", MDY, {}, "\"31/3/2024\" is no day of the calendar (read as month/day/year)"},
        DateCase{"2/30/2024", MDY, {}, "\"2/30/2024\" is no day of the calendar (read as month/day/year)"},
        DateCase{"30.2.2024", DMY, {}, "\"30.2.2024\" is no day of the calendar (read as day/month/year)"},
        DateCase{"2023-02-29", MDY, {}, "\"2023-02-29\" is no day of the calendar"},
        DateCase{"1750-01-01", MDY, {}, "\"1750-01-01\" is outside the years 1801 to 2099"},
        DateCase{"2100-01-01", MDY, {}, "\"2100-01-01\" is outside the years 1801 to 2099"},
        DateCase{"Smarch 3, 2024", MDY, {}, "\"Smarch 3, 2024\" is not a date (write 2024-03-31 or 3/31/2024)"},
        DateCase{"3/31", MDY, {}, "\"3/31\" is not a date (write 2024-03-31 or 3/31/2024)"},
        DateCase{"3/31/024", MDY, {}, "\"3/31/024\" is not a date (write 2024-03-31 or 3/31/2024)"},
        DateCase{"3/31-2024", MDY, {}, "\"3/31-2024\" is not a date (write 2024-03-31 or 3/31/2024)"},
        DateCase{"45382", DMY, {}, "\"45382\" is not a date (write 2024-03-31 or 31/03/2024)"},
        DateCase{"yesterday", DMY, {}, "\"yesterday\" is not a date (write 2024-03-31 or 31/03/2024)"},
        DateCase{"2024-03-31 lunch", DMY, {}, "\"2024-03-31 lunch\" is not a date (write 2024-03-31 or 31/03/2024)"},
        DateCase{"=TODAY()", MDY, {}, "\"=TODAY()\" is not a date (write 2024-03-31 or 3/31/2024)"},
        DateCase{"24-02-30", YMD, {}, "\"24-02-30\" is no day of the calendar (read as year-month-day)"},
        DateCase{"31/03/2024", YMD, {}, "\"31/03/2024\" is not a date (write 2024-03-31)"}));

}  // namespace
}  // namespace inv::importing
