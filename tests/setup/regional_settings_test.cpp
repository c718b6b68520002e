// "Regional Settings": chosen, shown as they will look, stored and put in
// force; settings that cannot be read back refused; leaving changes nothing.
#include <gtest/gtest.h>

#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/values/formats.h"
#include "platform/runtime/values/numbers.h"
#include "setup/regional_settings.h"
#include "setup/setup_fixture.h"

namespace inv::test {
namespace {

class RegionalSettings : public SetupScreens {
 protected:
  bool run_form() { return run([] { setup::REGIONF(); }); }
  rt::Formats stored() {
    const data::InvcfgRecord held = data::INC;
    data::INC = stored_configuration();
    const rt::Formats f = data::configured_formats();
    data::INC = held;
    return f;
  }
  // Moves an option field right n times and goes on to the next field.
  void choose(int n) {
    for (int i = 0; i < n; ++i) s().key(keys::RIGHT);
    s().key(keys::ENTER);
  }
};

TEST_F(RegionalSettings, ChosenSettingsAreStoredAndPutInForce) {
  s().check([] {
    EXPECT_NE(Headless::dump().find("Regional Settings"), std::string::npos) << Headless::dump();
    EXPECT_NE(Headless::dump().find("Shown as -$1,234,567.50 and 12/21/26"), std::string::npos) << Headless::dump();
  });
  s().text("kr").key(keys::ENTER);
  choose(1);  // after the amount
  choose(1);  // a blank between
  choose(1);  // a decimal comma
  choose(2);  // thousands grouped by a blank
  choose(2);  // year first
  choose(2);  // separated by '-'
  s().key(keys::RIGHT).check([] {
    EXPECT_NE(Headless::dump().find("Shown as -1 234 567,50 kr and 26-12-21"), std::string::npos) << Headless::dump();
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  rt::Formats want;
  want.currency = "kr";
  want.currency_after = want.currency_space = true;
  want.decimal = ',';
  want.group = ' ';
  want.date_order = rt::DateOrder::YearMonthDay;
  want.date_separator = '-';
  want.four_digit_year = true;
  EXPECT_EQ(stored(), want);
  EXPECT_EQ(rt::formats(), want) << "in force at once";
  EXPECT_EQ(stored_configuration().COLRNAME.clip(), "STANDARD") << "the other settings stay";

  // The next time the form shows what was stored.
  s().check([] {
    EXPECT_NE(Headless::dump().find("Shown as -1 234 567,50 kr and 2026-12-21"), std::string::npos)
        << Headless::dump();
  });
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(rt::formats(), want);
}

TEST_F(RegionalSettings, AEuroSignTypedIsTheSymbolOnTheScreenAndInTheConfiguration) {
  s().text("€").key(keys::ENTER);
  choose(1);  // after the amount
  choose(1);  // a blank between
  choose(1);  // a decimal comma
  choose(1);  // thousands grouped by a point
  choose(1);  // day first
  s().key(keys::RIGHT).check([] {
    EXPECT_NE(Headless::dump().find("Shown as -1.234.567,50 € and 21/12/26"), std::string::npos) << Headless::dump();
  });
  s().key(keys::CTRL_ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_configuration().CURRENCY.clip(), "€");
  EXPECT_EQ(stored().currency, "€");
  EXPECT_EQ(rt::format_number(1234.5, "$13.2"), "   1.234,50 €");
}

TEST_F(RegionalSettings, TheSameSeparatorTwiceIsRefusedAndNothingStored) {
  s().key(keys::ENTER);
  choose(0);
  choose(0);
  choose(1);  // a decimal comma, the thousands still grouped by commas
  s().check([] {
    EXPECT_NE(Headless::dump().find("Thousands and decimals need separators of their own."),
              std::string::npos)
        << Headless::dump();
  });
  s().key(keys::CTRL_ENTER).key(keys::ENTER);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_configuration().REGIONAL, 0);
  EXPECT_EQ(rt::formats(), rt::Formats{});
}

TEST_F(RegionalSettings, LeavingWithoutStoringChangesNothing) {
  s().text("EUR").key(keys::ENTER);
  choose(1);
  s().key(keys::CTRL_ESC);
  EXPECT_TRUE(run_form());
  EXPECT_EQ(stored_configuration().REGIONAL, 0);
  EXPECT_EQ(data::INC.CURRENCY.clip(), "") << "the record in memory is put back as it was read";
  EXPECT_EQ(rt::format_number(5, "$4"), "  $5");
}

}  // namespace
}  // namespace inv::test
