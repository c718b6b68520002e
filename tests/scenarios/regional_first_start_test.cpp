// A first start in a German or a Swedish locale: the configuration takes the
// locale's currency, separators and date order, and the screen and the
// number fields follow them at once; a start in a folder that has its
// configuration already keeps what it holds.
#include <gtest/gtest.h>

#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/numbers.h"
#include "scenarios/shell_program.h"
#include "support/test_locales.h"

namespace inv::test {
namespace {

std::string amount(double v) { return rt::format_number(v, "$15.2"); }

TEST(RegionalFirstStart, AGermanLocaleGivesEurosADecimalCommaAndDaysFirst) {
  WithLocale de("de_DE.UTF-8");
  ASSERT_TRUE(de.ready()) << de.why();
  ShellProgram p;
  p.script().key(keys::ESC).pause(1000).check([] {
    // Today at the top right of the screen.
    EXPECT_TRUE(screen_has("21.12.2026")) << Headless::dump();
    EXPECT_EQ(amount(1234.5), "     1.234,50 €");
  });
  p.script().key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  const rt::Formats f = read_configuration().formats;
  EXPECT_EQ(f.currency, "€");
  EXPECT_EQ(f.decimal, ',');
  EXPECT_EQ(f.date_order, rt::DateOrder::DayMonthYear);
}

TEST(RegionalFirstStart, ASwedishLocaleGivesCrownsAndADecimalComma) {
  WithLocale sv("sv_SE.UTF-8");
  ASSERT_TRUE(sv.ready()) << sv.why();
  ShellProgram p;
  p.script().key(keys::ESC).pause(1000).check([] {
    EXPECT_TRUE(screen_has("2026-12-21")) << Headless::dump();
    EXPECT_EQ(amount(1234.5), "    1 234,50 kr");
  });
  p.script().key(keys::ESC).key('x');
  EXPECT_EQ(p.run(), 0);
  EXPECT_EQ(read_configuration().formats.currency, "kr");
}

TEST(RegionalFirstStart, ALaterStartKeepsTheStoredSettingsWhateverTheLocale) {
  ShellProgram p;
  {
    WithLocale c("C");
    ASSERT_TRUE(c.ready()) << c.why();
    p.script().keys({keys::ESC, keys::ESC, 'x'});
    EXPECT_EQ(p.run(), 0);
  }
  EXPECT_EQ(read_configuration().formats, rt::Formats{});
  WithLocale de("de_DE.UTF-8");
  p.script().pause(1000).check([] {
    EXPECT_TRUE(screen_has("12/21/26")) << Headless::dump();
    EXPECT_EQ(amount(1234.5), "      $1,234.50");
  });
  p.script().keys({keys::ESC, 'x'});
  EXPECT_EQ(p.run(), 0);
}

}  // namespace
}  // namespace inv::test
