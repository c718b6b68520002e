// A policy's monthly cost and whether it expired, from its dates and premium.
#include <gtest/gtest.h>

#include "data/records/ins.h"
#include "insurance/policies.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"

namespace inv::insurance {
namespace {

int32_t day(int y, int m, int d) { return rt::day_number(y, m, d); }

struct CostCase {
  int32_t start, expiration;
  double premium, monthly;
};

TEST(MonthlyCost, IsThePremiumSpreadOverTheTermAndZeroWithoutATerm) {
  // The first term is 365 days, so 1200 / 365 * 365 / 12 is 100 a month. The second is 181 days at
  // a premium of 181, which is 1 a day, or 365 / 12 a month.
  const CostCase cases[] = {
      {day(2026, 1, 1), day(2027, 1, 1), 1200, 100},
      {day(2026, 1, 1), day(2026, 7, 1), 181, 181.0 / 181 * 365 / 12},
      {day(2026, 1, 1), day(2026, 1, 1), 500, 0},  // equal dates
      {day(2027, 1, 1), day(2026, 1, 1), 600, 0},  // reversed dates
      {0, day(2026, 1, 1), 600, 0},                // no start
      {day(2026, 1, 1), 0, 600, 0},                // no expiration
  };
  for (const CostCase& c : cases) {
    data::INS.START = c.start;
    data::INS.EXPIRATION = c.expiration;
    data::INS.PREMIUM = c.premium;
    EXPECT_DOUBLE_EQ(monthly_cost(), c.monthly) << c.start << " " << c.expiration;
  }
}

TEST(Expired, IsAnExpirationBeforeTodayOnly) {
  // Today is pinned to 21 December 2026, so the cases fall a day before, on the day itself and
  // after it; 0 is a policy without an expiration.
  rt::FakeClock clock(day(2026, 12, 21));
  rt::set_clock(&clock);
  const std::pair<int32_t, bool> cases[] = {
      {day(2026, 12, 20), true}, {day(2026, 12, 21), false}, {day(2027, 1, 1), false}, {0, false}};
  for (auto [expiration, expired_then] : cases) {
    data::INS.EXPIRATION = expiration;
    EXPECT_EQ(expired(), expired_then) << expiration;
  }
  // The clock lives on this test's stack, so the global pointer to it must be dropped before it
  // goes.
  rt::set_clock(nullptr);
}

}  // namespace
}  // namespace inv::insurance
