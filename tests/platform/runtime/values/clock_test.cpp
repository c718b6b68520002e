/*
 * Checks the time format, a fake clock that tests move by hand, the system clock and the switch
 * between them. Times of day count hundredths of a second since midnight, 360000 to the hour,
 * while sleeping and the monotonic clock use milliseconds. The fake clock therefore has to carry
 * the milliseconds that do not fill a hundredth, and to move the date on at midnight.
 */
#include "platform/runtime/values/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/runtime/values/dates.h"

namespace inv::rt {
namespace {

TEST(Clock, FormatTime) {
  EXPECT_EQ(format_time(0), "00:00:00");
  EXPECT_EQ(format_time(12 * 360000), "12:00:00");
  // The last hundredth of the day, 8639999; the 99 hundredths are cut off, not rounded up to the
  // next second.
  EXPECT_EQ(format_time(((23 * 60 + 59) * 60 + 59) * 100 + 99), "23:59:59");
  EXPECT_EQ(format_time(((9 * 60 + 5) * 60 + 7) * 100 + 50), "09:05:07");
}

TEST(Clock, FakeClockMovesOnlyWhenTold) {
  const int32_t day = day_number(2026, 12, 21);
  FakeClock c(day, 23 * 360000 + 59 * 6000);  // 23:59:00
  const int64_t start = c.monotonic_ms();
  EXPECT_EQ(c.today(), day);
  EXPECT_EQ(c.monotonic_ms(), start);
  c.sleep_ms(505);
  EXPECT_EQ(c.monotonic_ms(), start + 505);
  EXPECT_EQ(format_time(c.time_of_day()), "23:59:00");
  // 505 ms are 50 hundredths with 5 ms kept back.
  EXPECT_EQ(c.time_of_day(), 23 * 360000 + 59 * 6000 + 50);
  c.advance_ms(5);  // the half hundredth left over completes one
  EXPECT_EQ(c.time_of_day(), 23 * 360000 + 59 * 6000 + 51);
  // From 23:59:00.51 a minute leads to 00:00:00.51 of the next day.
  c.advance_ms(60'000);
  EXPECT_EQ(c.today(), day + 1);
  EXPECT_EQ(format_time(c.time_of_day()), "00:00:00");
  c.set_today(day);
  EXPECT_EQ(c.today(), day);
}

TEST(Clock, FakeRandomIsRepeatableAndInRange) {
  // The third argument is the seed: a and b must agree, other must differ somewhere.
  FakeClock a(1, 0, 42), b(1, 0, 42), other(1, 0, 7);
  bool differs = false;
  bool low_seen = false, high_seen = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.random(1000, 9999);
    EXPECT_EQ(x, b.random(1000, 9999));
    differs |= x != other.random(1000, 9999);
    ASSERT_GE(x, 1000);
    ASSERT_LE(x, 9999);
    const int y = a.random(1, 3);
    low_seen |= y == 1;
    high_seen |= y == 3;
    // The other two clocks draw as well, to stay in step with a for the next round.
    b.random(1, 3);
    other.random(1, 3);
  }
  EXPECT_TRUE(differs);
  EXPECT_TRUE(low_seen && high_seen);
  EXPECT_EQ(a.random(5, 5), 5);
}

TEST(Clock, SystemClockIsLocalTime) {
  SystemClock c;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const int32_t expected = day_number(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  EXPECT_NEAR(c.today(), expected, 1);  // midnight may pass between the two reads
  EXPECT_GE(c.time_of_day(), 0);
  EXPECT_LT(c.time_of_day(), 24 * 360000);
  const int64_t before = c.monotonic_ms();
  c.sleep_ms(20);
  EXPECT_GE(c.monotonic_ms() - before, 20);
  for (int i = 0; i < 200; ++i) {
    const int r = c.random(1000, 9999);
    ASSERT_GE(r, 1000);
    ASSERT_LE(r, 9999);
  }
}

TEST(Clock, InstalledClockIsUsed) {
  FakeClock fake(day_number(2026, 12, 21));
  set_clock(&fake);
  EXPECT_EQ(clock().today(), day_number(2026, 12, 21));
  EXPECT_EQ(&clock(), &fake);
  // The installed clock is a local object, so it has to be taken out before it goes out of scope;
  // null brings back another clock.
  set_clock(nullptr);
  EXPECT_NE(&clock(), &fake);
}

}  // namespace
}  // namespace inv::rt
