#pragma once
// Dates are day numbers: 1 is 1 January 1801, 0 means no date. Valid dates run
// from 1 January 1801 to 31 December 2099.
#include <cstdint>
#include <string>
#include <string_view>

namespace inv::rt {

struct Formats;

struct Ymd {
  int year = 0, month = 0, day = 0;
};

constexpr int32_t NO_DATE = 0;
constexpr int MIN_YEAR = 1801, MAX_YEAR = 2099;

bool valid_date(int year, int month, int day);
int days_in_month(int year, int month);
// Day number of a valid date; 0 for an invalid one.
int32_t day_number(int year, int month, int day);
Ymd ymd(int32_t day);         // {0,0,0} for 0 or out of range
int weekday(int32_t day);     // 0 Sunday .. 6 Saturday
int32_t first_date();         // 1 January 1801
int32_t last_date();          // 31 December 2099

// The short date in the order, separator and year digits of the settings in
// force (formats.h): month first as " 1/05/94" and "12/21/26" (a blank for
// the month's leading zero), day first as "05.01.94", year first as
// "94-01-05"; four-digit years make it two columns wider. 0 gives the
// separators alone, "  /  /  ".
std::string format_short_date(int32_t day);
std::string format_short_date(int32_t day, const Formats& formats);
// The columns a short date takes: 8, or 10 with four-digit years.
int short_date_columns(const Formats& formats);
int short_date_columns();
// Left-aligned in 21 columns: "December 21, 2026" month first, else
// "21 December 2026"; 0 gives ",".
std::string format_long_date(int32_t day);
std::string format_long_date(int32_t day, const Formats& formats);
std::string month_name(int month);  // "January" .. "December"

// What a user typed in a short date field, its parts in the settings' order:
// m/d/yy or m/d/yyyy month first, d/m/yy day first, yy/m/d year first
// (blanks allowed; '/', '-' or '.' separate whatever the settings' own). A
// two-digit year is placed in the hundred years that ends 20 years after the
// current year of `today`. Blank text gives 0. Anything else is refused with
// the reason, in words for the user, that end with the form expected.
struct DateReading {
  int32_t day = NO_DATE;
  std::string problem;  // empty when the text is a date
};
DateReading read_short_date(std::string_view text, int32_t today);
DateReading read_short_date(std::string_view text, int32_t today, const Formats& formats);

}  // namespace inv::rt
