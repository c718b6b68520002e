#pragma once
// Random input for the whole program: printable keys and characters of
// every script (wide, combining, right to left, emoji), pasted text, bytes
// from the terminal that are not all well-formed UTF-8, every special key, Ctrl and Alt letters, F-keys with their modifiers, mouse
// presses and releases, the wheel, Ctrl-Break, resizes, refused characters,
// orders to end and pauses. A seed gives the same input again. The keys are
// weighted so that the walk gets deep: letters pick menu items and fill
// fields, Enter and Ins open and write, Esc (which backs out) comes seldom.
//
// It keeps the last keys it gave for the failure report, the screens reached
// (the procedure and help label current at each key), the stop boxes it saw that were not
// Ctrl-Break, and when the program last took a key, for the watchdog.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/keyboard/input.h"
#include "platform/runtime/values/clock.h"

namespace inv::test {

class MonkeyKeys : public rt::InputSource {
 public:
  using Clock = std::chrono::steady_clock;

  // Gives at most key_budget events, and none after the deadline.
  MonkeyKeys(uint64_t seed, long key_budget, Clock::time_point deadline);

  // A program run starts: its clock moves with the pauses.
  void start_run(rt::FakeClock* clock);
  std::optional<rt::InputEvent> poll(int timeout_ms) override;

  // The budget or the time is used up: the run going on was told to end.
  bool spent() const { return spent_; }
  uint64_t seed() const { return seed_; }
  long given() const { return given_; }
  int runs() const { return runs_; }

  // The last keys given, oldest first, one per line.
  std::string last_keys() const;
  // When the program last took an event (or a run started, or was told to end).
  Clock::time_point last_progress() const { return Clock::time_point(Clock::duration(progress_.load())); }
  // "procedure/help label" -> events given while it was current.
  const std::map<std::string, long>& reached() const { return reached_; }
  // Reasons of stop boxes other than Ctrl-Break, with the key count when each came.
  const std::vector<std::string>& stop_boxes() const { return stop_boxes_; }

  static constexpr std::size_t KEPT = 200;

 private:
  rt::InputEvent next_event();
  rt::InputEvent mouse_event();
  void note(const rt::InputEvent& e, int pause_ms);
  void look_at_screen();
  void touch() { progress_.store(Clock::now().time_since_epoch().count()); }

  uint64_t seed_;
  std::mt19937_64 random_;
  std::discrete_distribution<int> pick_;
  long budget_;
  Clock::time_point deadline_;
  rt::FakeClock* clock_ = nullptr;
  long given_ = 0;
  int runs_ = 0;
  bool spent_ = false;
  bool ended_ = false;  // this run was told to end
  int pause_left_ms_ = 0;
  bool stop_box_up_ = false;
  std::vector<rt::InputEvent> pending_;  // the release after a click
  std::atomic<Clock::rep> progress_{0};

  mutable std::mutex kept_mutex_;
  std::vector<std::string> kept_;  // ring of KEPT descriptions
  std::size_t kept_next_ = 0;
  std::map<std::string, long> reached_;
  std::vector<std::string> stop_boxes_;
};

// What an event is, for people: "Enter", "Ctrl+F3", "'a'", "mouse 1 press at 12,40".
std::string describe(const rt::InputEvent& e);

}  // namespace inv::test
