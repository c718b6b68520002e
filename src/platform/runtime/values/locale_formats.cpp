/*
 * Turns the locales named by the environment into Formats in two steps. locale_conventions() does
 * all the C library access and copies the answers into plain strings; formats_of() works on those
 * strings alone, starting from the defaults and overriding them category by category. An empty
 * country is the mark, set in the first step and tested in the second, that a category has nothing
 * to say.
 */
#include "platform/runtime/values/locale_formats.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>

#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt {

namespace {

// The locale name a category takes from the environment, as setlocale does.
std::string name_for(const char* category) {
  // The first variable that is set and not empty wins: with LC_ALL="" and LANG=de_DE.UTF-8 the
  // result is LANG's value.
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

// Owns a locale_t, null when newlocale fails. Copies are deleted because two owners would free the
// same handle.
struct LocaleObject {
  locale_t handle = nullptr;
  LocaleObject(int mask, const std::string& name) : handle(newlocale(mask, name.c_str(), nullptr)) {}
  ~LocaleObject() {
    if (handle) freelocale(handle);
  }
  LocaleObject(const LocaleObject&) = delete;
  LocaleObject& operator=(const LocaleObject&) = delete;
};

std::string c_text(const char* s) { return s ? s : ""; }

// A symbol as the settings keep it: UTF-8 in NFC of a few characters.
std::optional<std::string> symbol_of(const std::string& utf8) {
  if (!text::is_valid(utf8)) return std::nullopt;
  std::string symbol = text::nfc(utf8);
  if (symbol.empty() || text::grapheme_count(symbol) > static_cast<std::size_t>(Formats::MAX_CURRENCY))
    return std::nullopt;
  return symbol;
}

bool applies(const std::string& country) { return !country.empty() && country != "US"; }

// A separator as a setting takes it: the blanks of typography as a blank,
// a typographic apostrophe as an apostrophe; '\0' for anything else.
char separator(const std::string& utf8) {
  if (utf8 == "." || utf8 == "," || utf8 == " " || utf8 == "'") return utf8[0];
  if (utf8 == "\u00a0" || utf8 == "\u202f" || utf8 == "\u2009") return ' ';
  if (utf8 == "\u2019") return '\'';
  return '\0';
}

// The order of day, month and year in a strftime date format, their
// separator and the year's digits.
void read_date_format(std::string format, Formats& f) {
  // Composite fields are expanded first, so the scan below meets single fields only. No
  // replacement contains a field searched for, which lets the inner loop end.
  for (auto [from, to] : {std::pair<const char*, const char*>{"%D", "%m/%d/%y"}, {"%F", "%Y-%m-%d"},
                          {"%x", "%m/%d/%y"}})
    for (std::size_t at; (at = format.find(from)) != std::string::npos;) format.replace(at, 2, to);
  std::string order;
  char sep = '\0';
  bool four = false;
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') {
      // Only a character between the first and third date field can be the separator, and the
      // first suitable one is kept.
      if (!order.empty() && order.size() < 3 && sep == '\0' && DATE_SEPARATORS.find(format[i]) != std::string_view::npos)
        sep = format[i];
      continue;
    }
    std::size_t k = i + 1;
    // Skips flags and modifiers, so "%-d" counts as d and "%Ey" as y.
    while (k < format.size() && (format[k] == '-' || format[k] == '_' || format[k] == '0' || format[k] == 'E' ||
                                 format[k] == 'O'))
      ++k;
    if (k >= format.size()) break;
    const char c = format[k];
    if (c == 'd' || c == 'e') order += 'd';
    if (c == 'm') order += 'm';
    if (c == 'y' || c == 'Y') {
      order += 'y';
      four = c == 'Y';
    }
    i = k;
  }
  if (order == "dmy")
    f.date_order = DateOrder::DayMonthYear;
  else if (order == "ymd")
    f.date_order = DateOrder::YearMonthDay;
  else if (order == "mdy")
    f.date_order = DateOrder::MonthDayYear;
  else
    return;  // a format of another shape: the defaults hold
  // Without a usable separator the order decides: "%Y%m%d" gives '-', "%d %m %Y" gives '/'.
  f.date_separator = sep != '\0' ? sep : f.date_order == DateOrder::YearMonthDay ? '-' : '/';
  f.four_digit_year = four;
}

}  // namespace

std::string locale_country(const std::string& name) {
  const std::size_t underscore = name.find('_');
  if (underscore == std::string::npos) return {};
  const std::size_t end = name.find_first_of(".@", underscore);
  // For "de_DE.UTF-8" the underscore is at 2 and the point at 5, so 5 - 2 - 1 = 2 characters are
  // taken.
  return name.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

LocaleConventions locale_conventions() {
  LocaleConventions c;
  const std::string monetary = name_for("LC_MONETARY"), numeric = name_for("LC_NUMERIC"), time = name_for("LC_TIME");
  LocaleObject money(LC_MONETARY_MASK, monetary), numbers(LC_NUMERIC_MASK, numeric), dates(LC_TIME_MASK, time);
  if (money.handle) {
    c.monetary_country = locale_country(monetary);
    // localeconv() takes no locale argument, so this thread's locale is switched for the reading.
    // It must be switched back before money is destroyed, or the thread would go on using a freed
    // locale. The texts are copied at once because later calls may overwrite localeconv's storage.
    const locale_t before = uselocale(money.handle);
    const lconv* l = localeconv();
    c.currency_symbol = c_text(l->currency_symbol);
    c.international_symbol = c_text(l->int_curr_symbol);
    c.symbol_precedes = l->p_cs_precedes != 0;
    // Only 1 means a blank between symbol and amount; other values, the "unspecified" one
    // included, count as none.
    c.symbol_separated = l->p_sep_by_space == 1;
    c.mon_decimal_point = c_text(l->mon_decimal_point);
    c.mon_thousands_sep = c_text(l->mon_thousands_sep);
    uselocale(before);
  }
  if (numbers.handle) {
    c.numeric_country = locale_country(numeric);
    c.decimal_point = c_text(nl_langinfo_l(RADIXCHAR, numbers.handle));
    c.thousands_sep = c_text(nl_langinfo_l(THOUSEP, numbers.handle));
  }
  if (dates.handle) {
    c.time_country = locale_country(time);
    c.date_format = c_text(nl_langinfo_l(D_FMT, dates.handle));
  }
  return c;
}

Formats formats_of(const LocaleConventions& c) {
  Formats f;
  if (applies(c.monetary_country)) {
    // A symbol too long to be one (or none) gives way to the ISO code.
    std::optional<std::string> symbol = symbol_of(c.currency_symbol);
    if (!symbol) symbol = symbol_of(c.international_symbol.substr(0, 3));
    if (symbol) {
      f.currency = *symbol;
      f.currency_after = !c.symbol_precedes;
      f.currency_space = c.symbol_separated;
    }
    f.decimal = separator(c.mon_decimal_point) == ',' ? ',' : '.';
    f.group = separator(c.mon_thousands_sep);
  }
  if (applies(c.numeric_country)) {
    // Formats has one decimal separator for money and numbers, so the numeric locale overrides the
    // monetary one.
    f.decimal = separator(c.decimal_point) == ',' ? ',' : '.';
    // Many locales leave numbers ungrouped and group only money.
    const char group = separator(c.thousands_sep);
    // An empty separator here leaves money's grouping standing, but only if money's locale set it;
    // otherwise the default comma is cleared.
    if (group != '\0' || !applies(c.monetary_country)) f.group = group;
  }
  // Mixed locales can collide: money grouped with '.' and ungrouped numbers with a decimal '.'
  // leave both as '.'. Dropping the grouping here keeps invalid() from rejecting the whole set.
  if (f.group == f.decimal) f.group = '\0';
  if (applies(c.time_country)) read_date_format(c.date_format, f);
  // All or nothing: a symbol that passed symbol_of() but contains a digit or blank, say, resets
  // the separators and date order too.
  return invalid(f).empty() ? f : Formats{};
}

}  // namespace inv::rt
