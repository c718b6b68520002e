// The regional settings a locale suggests: its country, its conventions as
// the C library gives them, and the settings made of them.
#include "platform/runtime/values/locale_formats.h"

#include <gtest/gtest.h>

#include "support/test_locales.h"

namespace inv::rt {
namespace {

// The country is what stands after the underscore, up to a '.' or '@' or the end of the name. A
// name without that part gives an empty string, which formats_of treats as having no country.
TEST(LocaleCountry, IsTheTerritoryOfTheName) {
  EXPECT_EQ(locale_country("de_DE.UTF-8"), "DE");
  EXPECT_EQ(locale_country("sv_SE"), "SE");
  EXPECT_EQ(locale_country("de_DE@euro"), "DE");
  EXPECT_EQ(locale_country("en_US.UTF-8"), "US");
  for (const char* none : {"C", "POSIX", "C.UTF-8", "de", ""}) EXPECT_EQ(locale_country(none), "") << none;
}

// A complete set of conventions from which the other tests change a field or two. All three
// countries are filled in because formats_of goes by them, category by category: one that is "US"
// or empty takes the defaults, whatever its other strings say. The international symbol has the
// trailing blank that the C library puts after the three letters.
LocaleConventions british() {
  LocaleConventions c;
  c.monetary_country = c.numeric_country = c.time_country = "GB";
  c.currency_symbol = "\u00a3";
  c.international_symbol = "GBP ";
  c.mon_decimal_point = c.decimal_point = ".";
  c.mon_thousands_sep = c.thousands_sep = ",";
  c.date_format = "%d/%m/%y";
  return c;
}

TEST(LocaleSettings, TakeEachCategoryOfACountry) {
  Formats f = formats_of(british());
  EXPECT_EQ(f.currency, "£");
  EXPECT_FALSE(f.currency_after);
  EXPECT_EQ(f.date_order, DateOrder::DayMonthYear);
  EXPECT_EQ(f.date_separator, '/');
  EXPECT_FALSE(f.four_digit_year);
  // Only the time of another country: money and numbers stay as they were.
  LocaleConventions c = british();
  // The symbol in c is still the pound sign, so a "$" in the result shows that the country decides
  // and not the string.
  c.monetary_country = "US";
  c.numeric_country = "";
  f = formats_of(c);
  EXPECT_EQ(f.currency, "$");
  EXPECT_EQ(f.date_order, DateOrder::DayMonthYear);
}

TEST(LocaleSettings, TheUnitedStatesAndNoCountryKeepTheDefaults) {
  LocaleConventions c = british();
  c.monetary_country = c.numeric_country = c.time_country = "US";
  // The British strings are still in place; equality with Formats{} shows that the currency, the
  // separators and the date format are all ignored.
  EXPECT_EQ(formats_of(c), Formats{});
  c.monetary_country = c.numeric_country = c.time_country = "";
  EXPECT_EQ(formats_of(c), Formats{});
}

// The locale's own symbol is kept if it is valid UTF-8 and at most three characters long.
// Otherwise, and also when it is empty, the international symbol is used without its trailing
// blank: "Fr.sv" has five characters and gives "CHF", and a lone A4 byte is not UTF-8 and gives
// "EUR".
TEST(LocaleSettings, ASymbolOfAnyScriptIsKeptAndOneTooLongOrNotUtf8GivesTheInternationalOne) {
  struct Case {
    const char* symbol;
    const char* international;
    const char* kept;
  };
  for (const Case& k : {Case{"\u20bd", "RUB ", "\u20bd"},         // the rouble sign
                        Case{"z\u0142", "PLN ", "z\u0142"},       // two letters
                        Case{"\u5186", "JPY ", "\u5186"},         // wide
                        Case{"Fr.sv", "CHF ", "CHF"},              // longer than three characters
                        Case{"\xa4", "EUR ", "EUR"},              // a Latin-9 locale's euro sign
                        Case{"", "SEK ", "SEK"}}) {
    LocaleConventions c = british();
    c.currency_symbol = k.symbol;
    c.international_symbol = k.international;
    EXPECT_EQ(formats_of(c).currency, k.kept) << k.symbol;
  }
  // A decomposed accent is kept composed.
  LocaleConventions c = british();
  // Three code points go in, K, e and the combining acute, and two come out.
  c.currency_symbol = "Ke\u0301";
  EXPECT_EQ(formats_of(c).currency, "K\u00e9");
}

TEST(LocaleSettings, TypographicBlanksAndApostrophesGroupAsTheirPlainForms) {
  LocaleConventions c = british();
  // The group separator is a single char, so a narrow no-break space, three bytes in UTF-8, can
  // only be held as a plain blank. The curly apostrophe is reduced in the same way.
  c.mon_thousands_sep = c.thousands_sep = "\u202f";
  // The decimal comma leaves the point free to group the thousands in the last step; one character
  // cannot serve as both.
  c.decimal_point = c.mon_decimal_point = ",";
  EXPECT_EQ(formats_of(c).group, ' ');
  c.mon_thousands_sep = c.thousands_sep = "\u2019";
  EXPECT_EQ(formats_of(c).group, '\'');
  // Numbers left ungrouped by the locale take the grouping of its money.
  c.thousands_sep = "";
  c.mon_thousands_sep = ".";
  EXPECT_EQ(formats_of(c).group, '.');
}

// Order, separator and year length are all taken from the strftime format. %F stands for %Y-%m-%d
// and %D for %m/%d/%y, so they have to be understood without visible separators; %e is a day like
// %d. In the last row the bytes between the fields are no usable separator, and '-' takes their
// place.
TEST(LocaleSettings, DateFormatsOfEveryShape) {
  struct Case {
    const char* format;
    DateOrder order;
    char separator;
    bool four;
  };
  for (const Case& k : {Case{"%d.%m.%Y", DateOrder::DayMonthYear, '.', true},
                        Case{"%Y-%m-%d", DateOrder::YearMonthDay, '-', true},
                        Case{"%F", DateOrder::YearMonthDay, '-', true},
                        Case{"%D", DateOrder::MonthDayYear, '/', false},
                        Case{"%e/%m/%y", DateOrder::DayMonthYear, '/', false},
                        Case{"%Y\xe5%m\xe6%d", DateOrder::YearMonthDay, '-', true}}) {
    LocaleConventions c = british();
    // The time country stays "GB"; with "US" or none the format would not be looked at.
    c.date_format = k.format;
    const Formats f = formats_of(c);
    EXPECT_EQ(f.date_order, k.order) << k.format;
    EXPECT_EQ(f.date_separator, k.separator) << k.format;
    EXPECT_EQ(f.four_digit_year, k.four) << k.format;
  }
}

TEST(LocaleSettings, AGermanLocale) {
  test::WithLocale de("de_DE.UTF-8");
  // locale_conventions takes no argument and reports the locale in force, so the locale has to be
  // set and found ready before the call. If it is not, the test stops here and why() gives the
  // cause.
  ASSERT_TRUE(de.ready()) << de.why();
  const LocaleConventions c = locale_conventions();
  EXPECT_EQ(c.monetary_country, "DE");
  EXPECT_EQ(c.currency_symbol, "\u20ac");
  EXPECT_EQ(c.mon_decimal_point, ",");
  EXPECT_EQ(c.date_format, "%d.%m.%Y");
  const Formats f = formats_of(c);
  EXPECT_EQ(f.currency, "\u20ac");
  EXPECT_TRUE(f.currency_after);
  EXPECT_TRUE(f.currency_space);
  EXPECT_EQ(f.decimal, ',');
  EXPECT_EQ(f.group, '.');
  EXPECT_EQ(f.date_order, DateOrder::DayMonthYear);
  EXPECT_EQ(f.date_separator, '.');
  EXPECT_TRUE(f.four_digit_year);
}

TEST(LocaleSettings, ASwedishLocale) {
  test::WithLocale sv("sv_SE.UTF-8");
  ASSERT_TRUE(sv.ready()) << sv.why();
  const Formats f = formats_of(locale_conventions());
  EXPECT_EQ(f.currency, "kr");
  EXPECT_TRUE(f.currency_after);
  EXPECT_TRUE(f.currency_space);
  EXPECT_EQ(f.decimal, ',');
  // Whatever kind of blank the locale groups with, the setting holds the plain one.
  EXPECT_EQ(f.group, ' ');
  // Sweden writes its dates year first (ISO 8601).
  EXPECT_EQ(f.date_order, DateOrder::YearMonthDay);
  EXPECT_EQ(f.date_separator, '-');
}

TEST(LocaleSettings, TheCLocaleAndAMissingOneKeepTheDefaults) {
  {
    // The inner scope ends this locale's object before the next one is made, so the two do not
    // overlap.
    test::WithLocale c("C");
    ASSERT_TRUE(c.ready()) << c.why();
    EXPECT_EQ(formats_of(locale_conventions()), Formats{});
  }
  test::WithLocale missing("xx_XX.UTF-8");
  // ready() is expected to hold even for a locale that does not exist. The defaults must then
  // apply, although the name has a territory part.
  ASSERT_TRUE(missing.ready()) << missing.why();
  EXPECT_EQ(formats_of(locale_conventions()), Formats{});
}

}  // namespace
}  // namespace inv::rt
