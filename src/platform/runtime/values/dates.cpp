/*
 * Converts between calendar dates and day numbers counted from 1 January 1801 as day 1, and writes
 * and reads dates in the order and with the separator of a Formats. Both directions of the
 * conversion count in years that begin on 1 March, shifted by EPOCH. A day number out of range
 * becomes a Ymd with year 0, which the formatters show as blanks. Reading splits the text, settles
 * the year, then checks month, year and day in that order, so a refusal names the first that is
 * wrong.
 */
#include "platform/runtime/values/dates.h"

#include <array>
#include <vector>

#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/formats.h"

namespace inv::rt {

namespace {

constexpr std::array<const char*, 12> MONTHS = {"January", "February", "March",     "April",
                                                "May",     "June",     "July",      "August",
                                                "September", "October", "November", "December"};

constexpr bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1 March of year 0 in the proleptic Gregorian calendar.
constexpr int64_t civil_days(int year, int month, int day) {
  // January and February belong to the year before, which puts the leap day last, where it shifts
  // no other month. For 15 March 2026: era 5, yoe 26, mp 0, doy 14, doe 9510, in all 739995.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  // Days before month mp, counted from March: 31 for April (mp 1), 61 for May (mp 2).
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + doe;
}

// One less than the first date's count, so that date gets number 1.
constexpr int64_t EPOCH = civil_days(MIN_YEAR, 1, 1) - 1;

std::string two_digits(int n) {
  // Keeps the last two digits, with a leading zero: 1905 gives "05".
  n %= 100;
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

bool is_separator(char c) { return c == '/' || c == '-' || c == '.'; }

// A part of a typed date: digits with blanks around them; -1 when it holds
// anything else, and the number of digits in `digits`.
int read_part(std::string_view part, int& digits) {
  const auto first = part.find_first_not_of(' ');
  // Stays 0 when the part is refused, so callers can read it either way.
  digits = 0;
  if (first == std::string_view::npos) return -1;
  part = part.substr(first, part.find_last_not_of(' ') - first + 1);
  // At most four characters, so n cannot overflow. A blank between digits is refused below.
  if (part.size() > 4) return -1;
  int n = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  digits = static_cast<int>(part.size());
  return n;
}

// A date as a person types it: the short date without its leading blank.
std::string typed_date(int32_t day, const Formats& f) {
  std::string text = format_short_date(day, f);
  return text.substr(text.find_first_not_of(' '));
}

// The form a date field takes, with an example in it (15 March 2026).
std::string date_form(const Formats& f) {
  const std::string s(1, f.date_separator);
  // 15 cannot be a month, so the example shows which part is the day.
  const int32_t example = day_number(2026, 3, 15);
  Formats two = f, four = f;
  two.four_digit_year = false;
  four.four_digit_year = true;
  std::string form;
  switch (f.date_order) {
    case DateOrder::MonthDayYear: form = "m" + s + "d" + s + "yy or m" + s + "d" + s + "yyyy"; break;
    case DateOrder::DayMonthYear: form = "d" + s + "m" + s + "yy or d" + s + "m" + s + "yyyy"; break;
    case DateOrder::YearMonthDay: form = "yy" + s + "m" + s + "d or yyyy" + s + "m" + s + "d"; break;
  }
  std::string short_example = typed_date(example, two), long_example = typed_date(example, four);
  if (f.date_order == DateOrder::MonthDayYear) {
    // As typed: no leading zero on the day of the example.
    short_example = "3" + s + "15" + s + "26";
    long_example = "3" + s + "15" + s + "2026";
  }
  return "Type the date as " + form + ", such as " + short_example + " or " + long_example + ".";
}

}  // namespace

bool valid_date(int year, int month, int day) {
  return year >= MIN_YEAR && year <= MAX_YEAR && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month);
}

int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap(year) ? 29 : DAYS[static_cast<std::size_t>(month - 1)];
}

int32_t day_number(int year, int month, int day) {
  // An impossible date is refused, not rolled over: 31 April does not become 1 May.
  if (!valid_date(year, month, day)) return NO_DATE;
  return static_cast<int32_t>(civil_days(year, month, day) - EPOCH);
}

Ymd ymd(int32_t day) {
  // The default Ymd has year 0, which the formatters and read_short_date test for.
  if (day < first_date() || day > last_date()) return {};
  // Inverse of civil_days.
  const int64_t z = day + EPOCH;
  const int64_t era = z / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The divisions take out the leap days so that 365 divides evenly into years. The last term
  // matters only on the final day of 400 years: 146096 would otherwise give year 400 instead of
  // 399.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula: doy 14 gives mp 0, so day 15 of March.
  const int mp = (5 * doy + 2) / 153;
  Ymd out;
  out.day = doy - (153 * mp + 2) / 5 + 1;
  out.month = mp < 10 ? mp + 3 : mp - 9;
  out.year = static_cast<int>(era * 400 + yoe) + (out.month <= 2 ? 1 : 0);
  return out;
}

int weekday(int32_t day) {
  // Day 1, 1 January 1801, was a Thursday.
  const int w = (day + 3) % 7;
  // The remainder of a negative number is negative in C++: day -4 gives -1, which becomes 6.
  // Sunday is 0.
  return w < 0 ? w + 7 : w;
}

int32_t first_date() { return 1; }

int32_t last_date() {
  static const int32_t last = day_number(MAX_YEAR, 12, 31);
  return last;
}

std::string format_short_date(int32_t day) { return format_short_date(day, formats()); }

std::string format_short_date(int32_t day, const Formats& f) {
  const Ymd d = ymd(day);
  const std::string sep(1, f.date_separator);
  const int year_digits = f.four_digit_year ? 4 : 2;
  // Blanks with the separators in place, as wide as a real date, so columns stay aligned.
  if (d.year == 0) {
    const std::string two(2, ' '), year(static_cast<std::size_t>(year_digits), ' ');
    return f.date_order == DateOrder::YearMonthDay ? year + sep + two + sep + two : two + sep + two + sep + year;
  }
  const std::string year = f.four_digit_year ? std::to_string(d.year) : two_digits(d.year);
  switch (f.date_order) {
    case DateOrder::DayMonthYear: return two_digits(d.day) + sep + two_digits(d.month) + sep + year;
    case DateOrder::YearMonthDay: return year + sep + two_digits(d.month) + sep + two_digits(d.day);
    case DateOrder::MonthDayYear: break;
  }
  // In this order a one-digit month gets a blank, not a zero: " 3/15/2026". The width still
  // matches short_date_columns.
  return (d.month < 10 ? " " : "") + std::to_string(d.month) + sep + two_digits(d.day) + sep + year;
}

int short_date_columns(const Formats& f) { return f.four_digit_year ? 10 : 8; }

int short_date_columns() { return short_date_columns(formats()); }

std::string format_long_date(int32_t day) { return format_long_date(day, formats()); }

std::string format_long_date(int32_t day, const Formats& f) {
  const Ymd d = ymd(day);
  std::string out;
  if (d.year == 0)
    out = ",";
  else if (f.date_order == DateOrder::MonthDayYear)
    out = month_name(d.month) + ' ' + std::to_string(d.day) + ", " + std::to_string(d.year);
  else
    out = std::to_string(d.day) + ' ' + month_name(d.month) + ' ' + std::to_string(d.year);
  // Pads to a fixed width; "September 30, 2026" takes 18 of the 21 columns.
  out.resize(21, ' ');
  return out;
}

std::string month_name(int month) {
  return month >= 1 && month <= 12 ? MONTHS[static_cast<std::size_t>(month - 1)] : "";
}

DateReading read_short_date(std::string_view text, int32_t today) { return read_short_date(text, today, formats()); }

DateReading read_short_date(std::string_view text, int32_t today, const Formats& f) {
  const std::string expected = date_form(f);
  // A refusal ends with the expected form, after the particular reason if there is one.
  auto refused = [&expected](const std::string& why) { return DateReading{NO_DATE, why.empty() ? expected : why + " " + expected}; };
  // Blanks and separators alone, as an empty date field shows them, count as no entry and not as a
  // mistake.
  if (text.find_first_not_of(" /-.") == std::string_view::npos) return {};
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one past the last character so that the final part is closed too. Two separators in a row
  // give an empty part, which read_part refuses.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_separator(text[i])) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 3) return refused("");
  // Where each part stands in the settings' order.
  std::size_t at_month = 0, at_day = 1, at_year = 2;
  if (f.date_order == DateOrder::DayMonthYear) {
    at_day = 0;
    at_month = 1;
  } else if (f.date_order == DateOrder::YearMonthDay) {
    at_year = 0;
    at_month = 1;
    at_day = 2;
  }
  int month_digits, day_digits, year_digits;
  const int month = read_part(parts[at_month], month_digits);
  const int day = read_part(parts[at_day], day_digits);
  int year = read_part(parts[at_year], year_digits);
  if (month < 0 || day < 0 || year < 0 || month_digits > 2 || day_digits > 2) return refused("");
  // Two digits mean the year in the hundred years ending 20 years from now. With today in 2026 the
  // last is 2046, so 46 is 2046 and 47 becomes 1947.
  if (year_digits == 2) {
    Ymd now = ymd(today);
    // Without a usable date in today the program's clock supplies the year.
    if (now.year == 0) now = ymd(clock().today());
    const int last = now.year + 20;
    year += (last / 100) * 100;
    if (year > last) year -= 100;
  } else if (year_digits != 4) {
    return refused("");
  }
  if (month < 1 || month > 12) return refused("Months run from 1 to 12.");
  if (year < MIN_YEAR || year > MAX_YEAR) {
    // The limits are shown with four-digit years, since two digits would hide the century.
    Formats whole = f;
    whole.four_digit_year = true;
    return refused("Dates run from " + typed_date(first_date(), whole) + " to " + typed_date(last_date(), whole) + ".");
  }
  // Comes after the month and year checks because the length of February depends on the year: 29
  // passes for 2024 and is refused for 2026.
  if (day < 1 || day > days_in_month(year, month))
    return refused(month_name(month) + " " + std::to_string(year) + " has " + std::to_string(days_in_month(year, month)) +
                   " days.");
  return {day_number(year, month, day), ""};
}

}  // namespace inv::rt
