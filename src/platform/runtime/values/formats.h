#pragma once
// How amounts, numbers and dates are written for people: the currency symbol
// and where it stands, the decimal and thousands separators, the order of a
// date's parts, their separator and the year's digits. One set is in force
// for the whole program (the configuration's regional settings); screens,
// reports and number and date entry follow it. Files meant for other programs
// (exports) never do: they keep ISO dates and plain decimals.
#include <string>
#include <string_view>

#include "platform/runtime/values/numbers.h"

namespace inv::rt {

enum class DateOrder : int { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

struct Formats {
  static constexpr int MAX_CURRENCY = 3;  // characters of a currency symbol

  std::string currency = "$";  // UTF-8 (NFC); may be blank
  bool currency_after = false;  // "12.50 kr" rather than "$12.50"
  bool currency_space = false;  // a blank between the symbol and the digits
  char decimal = '.';
  char group = ',';  // '\0': digits are not grouped
  DateOrder date_order = DateOrder::MonthDayYear;
  char date_separator = '/';
  bool four_digit_year = false;

  bool operator==(const Formats&) const = default;
  // The columns a symbol and its blank take beside the digits.
  int currency_columns() const;
  // How a number is typed under these settings.
  NumberFormat number_format() const { return {decimal, group}; }
};

// The separators a setting may take; anything else is refused by valid().
constexpr std::string_view DECIMAL_SEPARATORS = ".,";
constexpr std::string_view GROUP_SEPARATORS = std::string_view(",. '\0", 5);
constexpr std::string_view DATE_SEPARATORS = "/.-";
// Empty when the settings can be used, else why not, in words for the user.
std::string invalid(const Formats& f);

// The settings in force (the defaults until set_formats is called).
const Formats& formats();
// Puts settings in force for the whole program; settings that are not valid
// leave the defaults in force.
void set_formats(const Formats& f);

}  // namespace inv::rt
