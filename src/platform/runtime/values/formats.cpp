/*
 * Keeps the one set of formats that the whole program reads and decides whether a set can be used.
 * set_formats() puts every candidate through invalid() before storing it, so what formats() hands
 * out has passed those checks or is the defaults. Both reach the same object through in_force(),
 * and nothing here locks it.
 */
#include "platform/runtime/values/formats.h"

#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

Formats& in_force() {
  // Built on first use, so it is ready even for callers that run during static initialization.
  static Formats f;
  return f;
}

}  // namespace

int Formats::currency_columns() const {
  if (currency.empty()) return 0;
  return static_cast<int>(text::cells(currency)) + (currency_space ? 1 : 0);
}

std::string invalid(const Formats& f) {
  if (!text::is_valid(f.currency) || text::grapheme_count(f.currency) > static_cast<std::size_t>(Formats::MAX_CURRENCY))
    return "A currency symbol has at most 3 characters.";
  // Digits or a sign in the symbol would read as part of the amount.
  for (char c : f.currency)
    if ((c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '+' || static_cast<unsigned char>(c) < ' ')
      return "A currency symbol holds no digits, blanks or signs.";
  if (DECIMAL_SEPARATORS.find(f.decimal) == std::string_view::npos || f.decimal == '\0')
    return "The decimal separator is a point or a comma.";
  // This view has an explicit length of 5, so its '\0' is found and passes as no grouping.
  if (GROUP_SEPARATORS.find(f.group) == std::string_view::npos)
    return "The thousands separator is a comma, a point, a blank, an apostrophe or none.";
  if (f.group == f.decimal) return "Thousands and decimals need separators of their own.";
  if (DATE_SEPARATORS.find(f.date_separator) == std::string_view::npos || f.date_separator == '\0')
    return "Dates are separated by /, . or -.";
  if (f.date_order != DateOrder::MonthDayYear && f.date_order != DateOrder::DayMonthYear &&
      f.date_order != DateOrder::YearMonthDay)
    return "The date order is M/D/Y, D/M/Y or Y-M-D.";
  return {};
}

const Formats& formats() { return in_force(); }

// A reference obtained earlier from formats() shows the new values after this.
void set_formats(const Formats& f) { in_force() = invalid(f).empty() ? f : Formats{}; }

}  // namespace inv::rt
