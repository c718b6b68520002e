#pragma once
// The regional settings a user's locale suggests, for a first start: the
// currency and the separators of money (LC_MONETARY), of numbers
// (LC_NUMERIC) and the date order (LC_TIME), each from the locale that
// category names (LC_ALL, else LC_<CATEGORY>, else LANG). A category whose
// locale names no country (C, POSIX, C.UTF-8), names the United States, or is
// not installed keeps the defaults. The program's own locale is not changed:
// the conventions are read through a locale object of their own.
#include <string>

#include "platform/runtime/values/formats.h"

namespace inv::rt {

// What a locale says, as the C library gives it (UTF-8 in a UTF-8 locale).
struct LocaleConventions {
  // Each category's country ("DE"), empty when it names none or is not there.
  std::string monetary_country, numeric_country, time_country;
  std::string currency_symbol, international_symbol;  // "€", "EUR "
  bool symbol_precedes = true, symbol_separated = false;
  std::string mon_decimal_point, mon_thousands_sep;
  std::string decimal_point, thousands_sep;
  std::string date_format;  // as nl_langinfo(D_FMT): "%d.%m.%Y"
};

// The country of a locale name: "DE" of "de_DE.UTF-8@euro", "" of "C".
std::string locale_country(const std::string& name);
// Reads the conventions of the environment's locales.
LocaleConventions locale_conventions();
// The settings they give, the defaults where a category keeps them. A
// currency symbol that is not UTF-8 (a locale of another character set), or
// one longer than three characters, gives way to the international one ("EUR").
Formats formats_of(const LocaleConventions& conventions);

}  // namespace inv::rt
