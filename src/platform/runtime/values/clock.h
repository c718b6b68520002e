#pragma once
// Today's date, the time of day, a monotonic clock and random numbers come
// from one injectable source, so screens and reports are reproducible in tests.
#include <cstdint>
#include <string>

namespace inv::rt {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int32_t today() = 0;         // day number
  virtual int32_t time_of_day() = 0;   // hundredths of a second since midnight
  virtual int64_t monotonic_ms() = 0;  // for delays and double clicks
  virtual int random(int low, int high) = 0;  // inclusive
  // Blocks for up to ms (a fake clock only advances its time).
  virtual void sleep_ms(int ms) = 0;
};

class SystemClock : public Clock {
 public:
  int32_t today() override;
  int32_t time_of_day() override;
  int64_t monotonic_ms() override;
  int random(int low, int high) override;
  void sleep_ms(int ms) override;
};

// A clock for tests: fixed date and time that move only when told to.
class FakeClock : public Clock {
 public:
  explicit FakeClock(int32_t today, int32_t time_of_day = 12 * 360000, unsigned seed = 1);
  int32_t today() override { return today_; }
  int32_t time_of_day() override { return time_; }
  int64_t monotonic_ms() override { return now_ms_; }
  int random(int low, int high) override;
  void sleep_ms(int ms) override { advance_ms(ms); }
  // Moves the monotonic clock and the time of day (past midnight into the next day).
  void advance_ms(int64_t ms);
  void set_today(int32_t d) { today_ = d; }

 private:
  int32_t today_;
  int32_t time_;
  int64_t now_ms_ = 1'000'000;
  int64_t pending_ms_ = 0;  // advanced but less than a hundredth
  unsigned state_;
};

Clock& clock();
// Installs a clock for the whole program (nullptr: the system clock). Not owned.
void set_clock(Clock* c);

// "hh:mm:ss" for a time of day in hundredths.
std::string format_time(int32_t time_of_day);

}  // namespace inv::rt
