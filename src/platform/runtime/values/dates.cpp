#include "platform/runtime/values/dates.h"

#include <array>
#include <vector>

#include "platform/runtime/values/clock.h"

namespace inv::rt {

namespace {

constexpr std::array<const char*, 12> MONTHS = {"January", "February", "March",     "April",
                                                "May",     "June",     "July",      "August",
                                                "September", "October", "November", "December"};

constexpr bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1 March of year 0 in the proleptic Gregorian calendar.
constexpr int64_t civil_days(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + doe;
}

constexpr int64_t EPOCH = civil_days(MIN_YEAR, 1, 1) - 1;

std::string two_digits(int n) {
  n %= 100;
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

bool is_separator(char c) { return c == '/' || c == '-' || c == '.'; }

// A part of a typed date: digits with blanks around them; -1 when it holds
// anything else, and the number of digits in `digits`.
int read_part(std::string_view part, int& digits) {
  const auto first = part.find_first_not_of(' ');
  digits = 0;
  if (first == std::string_view::npos) return -1;
  part = part.substr(first, part.find_last_not_of(' ') - first + 1);
  if (part.size() > 4) return -1;
  int n = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  digits = static_cast<int>(part.size());
  return n;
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
  if (!valid_date(year, month, day)) return NO_DATE;
  return static_cast<int32_t>(civil_days(year, month, day) - EPOCH);
}

Ymd ymd(int32_t day) {
  if (day < first_date() || day > last_date()) return {};
  // Inverse of civil_days.
  const int64_t z = day + EPOCH;
  const int64_t era = z / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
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
  return w < 0 ? w + 7 : w;
}

int32_t first_date() { return 1; }

int32_t last_date() {
  static const int32_t last = day_number(MAX_YEAR, 12, 31);
  return last;
}

std::string format_short_date(int32_t day) {
  const Ymd d = ymd(day);
  if (d.year == 0) return "  /  /  ";
  return (d.month < 10 ? " " : "") + std::to_string(d.month) + '/' + two_digits(d.day) + '/' +
         two_digits(d.year);
}

std::string format_long_date(int32_t day) {
  const Ymd d = ymd(day);
  std::string out = d.year == 0 ? std::string(",")
                                : month_name(d.month) + ' ' + std::to_string(d.day) + ", " +
                                      std::to_string(d.year);
  out.resize(21, ' ');
  return out;
}

std::string month_name(int month) {
  return month >= 1 && month <= 12 ? MONTHS[static_cast<std::size_t>(month - 1)] : "";
}

DateReading read_short_date(std::string_view text, int32_t today) {
  const std::string expected = "Type the date as m/d/yy or m/d/yyyy, such as 3/15/26 or 3/15/2026.";
  auto refused = [&expected](const std::string& why) { return DateReading{NO_DATE, why.empty() ? expected : why + " " + expected}; };
  if (text.find_first_not_of(" /-.") == std::string_view::npos) return {};
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_separator(text[i])) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 3) return refused("");
  int month_digits, day_digits, year_digits;
  const int month = read_part(parts[0], month_digits);
  const int day = read_part(parts[1], day_digits);
  int year = read_part(parts[2], year_digits);
  if (month < 0 || day < 0 || year < 0 || month_digits > 2 || day_digits > 2) return refused("");
  if (year_digits == 2) {
    Ymd now = ymd(today);
    if (now.year == 0) now = ymd(clock().today());
    const int last = now.year + 20;
    year += (last / 100) * 100;
    if (year > last) year -= 100;
  } else if (year_digits != 4) {
    return refused("");
  }
  if (month < 1 || month > 12) return refused("Months run from 1 to 12.");
  if (year < MIN_YEAR || year > MAX_YEAR)
    return refused("Dates run from 1/01/" + std::to_string(MIN_YEAR) + " to 12/31/" + std::to_string(MAX_YEAR) + ".");
  if (day < 1 || day > days_in_month(year, month))
    return refused(month_name(month) + " " + std::to_string(year) + " has " + std::to_string(days_in_month(year, month)) +
                   " days.");
  return {day_number(year, month, day), ""};
}

}  // namespace inv::rt
