/*
 * Reads a date cell in three steps: cut off a time of day, split the rest into runs of digits and
 * letters, and let the shape of the three runs decide which is year, month and day. The regional
 * order is consulted only for numbers that do not start with a four-digit year. Whatever shape
 * matched, the year's length, its range and the calendar day are then checked in the same place,
 * so a new shape only has to set the parts and year_digits.
 */
#include "import/import_dates.h"

#include <array>
#include <string>
#include <vector>

#include "import/report_text.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"

namespace inv::importing {

namespace {

struct Token {
  std::string_view text;
  bool digits;
};

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// 1 to 12 for an English month's name or its first three letters, else 0.
int month_of(std::string_view name) {
  static const std::array<std::string_view, 12> MONTHS{"january",   "february", "march",    "april",
                                                       "may",       "june",     "july",     "august",
                                                       "september", "october",  "november", "december"};
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // "Mar" and "march" both give 3, while "Ma" gives 0. "Sept" is the one four-letter short form
  // accepted.
  for (std::size_t m = 0; m < MONTHS.size(); ++m)
    if (lower == MONTHS[m] || (lower.size() == 3 && MONTHS[m].starts_with(lower)) || (lower == "sept" && m == 8))
      return static_cast<int>(m) + 1;
  return 0;
}

// "T10:15", " 10:15:00.5+02:00" after an ISO date: a time of day.
bool time_of_day(std::string_view rest) {
  // The length test comes first because the characters up to rest[3] are read without further
  // checks. Only the shape is tested, as the time is thrown away.
  if (rest.size() < 6 || (rest[0] != 'T' && rest[0] != ' ')) return false;
  if (!digit(rest[1]) || !digit(rest[2]) || rest[3] != ':') return false;
  for (char c : rest.substr(4))
    if (!digit(c) && c != ':' && c != '.' && c != ',' && c != '+' && c != '-' && c != 'Z' && c != ' ') return false;
  return true;
}

// Splits into runs of digits and of letters; between two runs one or two of
// " ,-/." (", " after a month's day). False for anything else.
bool tokens(std::string_view text, std::vector<Token>& out, std::vector<std::string_view>& between) {
  // On success there is one separator fewer than there are runs, so three runs guarantee
  // between[0] and between[1].
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    if (digit(text[i])) {
      while (i < text.size() && digit(text[i])) ++i;
      out.push_back({text.substr(start, i - start), true});
    } else if (letter(text[i])) {
      while (i < text.size() && letter(text[i])) ++i;
      out.push_back({text.substr(start, i - start), false});
    } else {
      return false;
    }
    const std::size_t gap = i;
    while (i < text.size() && std::string_view(" ,-/.").find(text[i]) != std::string_view::npos) ++i;
    // Runs that touch, as in "31Mar2024", are refused, and so is a gap of three characters. A
    // separator after the last run, as in "31.03.2024.", passes and is not recorded.
    if (i - gap > 2 || (i < text.size() && i == gap)) return false;
    if (i < text.size()) between.push_back(text.substr(gap, i - gap));
  }
  return true;
}

// With today in 2024 the last year is 2044: 44 becomes 2044, and 45 first becomes 2045, then 1945.
// If the given day has no year, the clock's day is used instead.
int full_year(int two_digits, int32_t today) {
  rt::Ymd now = rt::ymd(today);
  if (now.year == 0) now = rt::ymd(rt::clock().today());
  const int last = now.year + 20;
  int year = two_digits + (last / 100) * 100;
  if (year > last) year -= 100;
  return year;
}

}  // namespace

Parsed<int32_t> parse_import_date(std::string_view text, DateOrder order, int32_t today) {
  using Result = Parsed<int32_t>;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // A blank cell is a valid result, not an error.
  if (text.empty()) return Result{rt::NO_DATE, {}};
  const std::string example = order == DateOrder::MonthDayYear   ? " or 3/31/2024"
                              : order == DateOrder::DayMonthYear ? " or 31/03/2024"
                                                                 : "";
  const Result not_a_date = Result::refused(quoted(text) + " is not a date (write 2024-03-31" + example + ")");

  std::string_view date = text;
  // The time must go before the split, which would refuse "31T10" and the colons. The length test
  // also makes date[4] a valid index.
  if (date.size() > 10 && digit(date[0]) && date[4] == '-' && time_of_day(date.substr(10))) date = date.substr(0, 10);
  std::vector<Token> t;
  std::vector<std::string_view> between;
  if (!tokens(date, t, between) || t.size() != 3) return not_a_date;

  int year = -1, month = 0, day = 0;
  std::size_t year_digits = 0;
  bool regional = false;  // numbers in the regional order
  const bool numeric = t[0].digits && t[1].digits && t[2].digits;
  // Numbers need the same separator twice, so "3/31-2024" is refused. Dates with a month's name
  // are exempt, as "March 31, 2024" has " " and ", ".
  if (numeric && between[0] != between[1]) return not_a_date;
  // This shape is tested first, so "2024/03/31" reads the same under each regional order.
  if (numeric && t[0].text.size() == 4 && t[1].text.size() <= 2 && t[2].text.size() <= 2) {
    year = number(t[0].text), month = number(t[1].text), day = number(t[2].text);
    year_digits = 4;
  } else if (numeric && order == DateOrder::YearMonthDay && t[0].text.size() == 2 && t[1].text.size() <= 2 &&
             t[2].text.size() <= 2) {
    year = number(t[0].text), month = number(t[1].text), day = number(t[2].text);
    year_digits = 2;
    regional = true;
  } else if (numeric && order != DateOrder::YearMonthDay && t[0].text.size() <= 2 && t[1].text.size() <= 2) {
    // "3/4/2024" is 4 March in month-day-year order and 3 April in day-month-year order. The
    // year's length is left to the check further down.
    const bool mdy = order == DateOrder::MonthDayYear;
    month = number(mdy ? t[0].text : t[1].text);
    day = number(mdy ? t[1].text : t[0].text);
    year = number(t[2].text), year_digits = t[2].text.size();
    regional = true;
  } else if (t[0].digits && !t[1].digits && t[2].digits && t[0].text.size() <= 2) {
    day = number(t[0].text), month = month_of(t[1].text);
    year = number(t[2].text), year_digits = t[2].text.size();
  } else if (!t[0].digits && t[1].digits && t[2].digits && t[1].text.size() <= 2) {
    month = month_of(t[0].text), day = number(t[1].text);
    year = number(t[2].text), year_digits = t[2].text.size();
  } else {
    return not_a_date;
  }
  // Zero here means an unknown month name. A numeric month 0, as in "2024-00-10", goes on to the
  // calendar check and gets its message.
  if (month == 0 && !numeric) return not_a_date;
  if (year_digits == 2)
    year = full_year(year, today);
  else if (year_digits != 4)
    return not_a_date;
  if (year < rt::MIN_YEAR || year > rt::MAX_YEAR)
    return Result::refused(quoted(text) + " is outside the years " + std::to_string(rt::MIN_YEAR) + " to " +
                           std::to_string(rt::MAX_YEAR));
  if (!rt::valid_date(year, month, day)) {
    // Naming the order explains a refusal such as "31/3/2024" read as month/day/year, where 31 is
    // taken for the month.
    const std::string read_as = !regional                          ? ""
                                : order == DateOrder::MonthDayYear ? " (read as month/day/year)"
                                : order == DateOrder::DayMonthYear ? " (read as day/month/year)"
                                                                   : " (read as year-month-day)";
    return Result::refused(quoted(text) + " is no day of the calendar" + read_as);
  }
  return Result{rt::day_number(year, month, day), {}};
}

}  // namespace inv::importing
