/*
 * Supplies dates, times and random numbers either from the operating system or from a fake whose
 * results follow from its starting values and the calls made on it. clock() answers with whatever
 * set_clock() installed, or else with a system clock built on first use. Only the pointer is kept,
 * so an installed clock must live until it is replaced.
 */
#include "platform/runtime/values/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

#include "platform/runtime/values/dates.h"

namespace inv::rt {

namespace {

constexpr int64_t DAY_HUNDREDTHS = 24 * 360000;

std::tm local_now(long& nanoseconds) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  nanoseconds = ts.tv_nsec;
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  return tm;
}

std::mt19937& system_random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

Clock* installed = nullptr;

}  // namespace

int32_t SystemClock::today() {
  long ns;
  const std::tm tm = local_now(ns);
  return day_number(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int32_t SystemClock::time_of_day() {
  long ns;
  const std::tm tm = local_now(ns);
  // Ten million nanoseconds make a hundredth: 12:00:01 and 250,000,000 ns give 4320125.
  return (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 100 + static_cast<int32_t>(ns / 10'000'000);
}

int64_t SystemClock::monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int SystemClock::random(int low, int high) {
  if (low > high) std::swap(low, high);
  return std::uniform_int_distribution<int>(low, high)(system_random());
}

void SystemClock::sleep_ms(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

FakeClock::FakeClock(int32_t today, int32_t time_of_day, unsigned seed)
    : today_(today), time_(time_of_day), state_(seed) {}

int FakeClock::random(int low, int high) {
  if (low > high) std::swap(low, high);
  // A small linear congruential generator: the same seed gives the same
  // numbers on every platform.
  state_ = state_ * 1103515245u + 12345u;
  // Counted in 64 bits, since the full int range has more values than an int can hold.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  return static_cast<int>(low + static_cast<int64_t>((state_ >> 8) % span));
}

void FakeClock::advance_ms(int64_t ms) {
  if (ms <= 0) return;
  now_ms_ += ms;
  // Time of day follows in whole hundredths; the remainder waits for the next step.
  pending_ms_ += ms;
  // From 8639999 (the last hundredth of a day), 20 ms give 8640001: the next day at 1. An advance
  // of 25 ms adds 2 hundredths and keeps 5 ms.
  int64_t t = time_ + pending_ms_ / 10;
  pending_ms_ %= 10;
  today_ += static_cast<int32_t>(t / DAY_HUNDREDTHS);
  time_ = static_cast<int32_t>(t % DAY_HUNDREDTHS);
}

Clock& clock() {
  static SystemClock system;
  return installed ? *installed : system;
}

void set_clock(Clock* c) { installed = c; }

std::string format_time(int32_t time_of_day) {
  int64_t t = time_of_day % DAY_HUNDREDTHS;
  // The remainder keeps the sign: -100 becomes 8639900 and prints as 23:59:59.
  if (t < 0) t += DAY_HUNDREDTHS;
  const int64_t seconds = t / 100;
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buf;
}

}  // namespace inv::rt
