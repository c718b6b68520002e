// Amounts and dates typed under regional settings other than the defaults:
// a decimal comma with points between the thousands, dates day first.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/formats.h"

namespace inv::test {
namespace {

using namespace inv::keys;

// German-style settings: 12.50 is written "12,50 EUR", with the symbol behind the number and a
// blank between them.
rt::Formats german() {
  rt::Formats f;
  f.currency = "EUR";
  f.currency_after = true;
  f.currency_space = true;
  f.decimal = ',';
  f.group = '.';
  f.date_order = rt::DateOrder::DayMonthYear;
  f.date_separator = '.';
  f.four_digit_year = true;
  return f;
}

// The settings are put in place by the constructor, so they hold before a test body builds its
// pictures and fields.
class RegionalEntry : public FieldTest {
 protected:
  RegionalEntry() { rt::set_formats(german()); }
  // Runs a set the test built itself. The set is waited on inside the headless run, and a run that
  // fails is reported with a dump while the caller gets a default result.
  rt::AcceptResult accept_in(rt::FieldSet& set) {
    rt::AcceptResult r;
    EXPECT_TRUE(h.run([&] { r = set.accept(); })) << Headless::dump();
    return r;
  }
};

TEST_F(RegionalEntry, AnAmountWithADecimalCommaAndGroupedThousands) {
  rt::FieldSet set{window};
  rt::Dec<11, 2> value(12.5);
  set.add(field(1, 1, rt::Picture::numeric("$15.2"), value));
  set.display();
  EXPECT_EQ(at(1, 1, 15), "      12,50 EUR");
  // Edited as typed: the decimal comma, no symbol.
  script().check([&] { EXPECT_EQ(at(1, 1, 15), "12,50          "); });
  // Nothing is deleted first: the first character typed replaces the 12,50 shown.
  script().text("1.234,50").key(ENTER);
  accept_in(set);
  // Two decimals are kept as a whole number of hundredths, so 1.234,50 is 123450.
  EXPECT_EQ(value.scaled, 123450);
  EXPECT_EQ(at(1, 1, 15), "   1.234,50 EUR");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(RegionalEntry, APointAsTheDecimalSignIsRefusedWithTheFormTaken) {
  rt::FieldSet set{window};
  rt::Dec<11, 2> value(7);
  std::string told;
  set.set_on_refuse([&told](int, const std::string& why) { told = why; });
  set.add(field(1, 1, rt::Picture::numeric("$15.2"), value));
  // Enter is refused and the wrong text stays in the field, so it has to be removed by hand. The
  // eight Dels from Home cover the seven characters of "1234.50".
  script().text("1234.50").key(ENTER).key(HOME);
  for (int i = 0; i < 8; ++i) script().key(DEL);
  // One decimal is enough: 1234,5 is stored as 1234.50.
  script().text("1234,5").key(ENTER);
  accept_in(set);
  EXPECT_EQ(told, "Type an amount such as 1234,50 or 1.234,50.");
  EXPECT_EQ(value.scaled, 123450);
}

TEST_F(RegionalEntry, ADateDayFirst) {
  rt::FieldSet set{window};
  int32_t day = rt::day_number(2026, 3, 4);
  set.add(field(1, 1, rt::Picture::short_date(), day));
  set.display();
  EXPECT_EQ(at(1, 1, 10), "04.03.2026");
  // The year typed with two digits is taken as 2026 and shown again with four.
  script().text("21.12.26").key(ENTER);
  accept_in(set);
  EXPECT_EQ(day, rt::day_number(2026, 12, 21));
  EXPECT_EQ(at(1, 1, 10), "21.12.2026");
}

}  // namespace
}  // namespace inv::test
