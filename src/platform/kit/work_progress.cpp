#include "platform/kit/work_progress.h"

#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
constexpr int ROW = 1, COL = 41, WIDTH = 40;
// Often enough to look alive and to answer Esc at once; seldom enough to cost nothing.
constexpr int64_t EVERY_MS = 40;
}  // namespace

WorkProgress::WorkProgress(std::string verb, std::string noun)
    : window_(ROW, COL, 1, WIDTH, colour(0, 3)), verb_(std::move(verb)), noun_(std::move(noun)) {}

void WorkProgress::draw(int64_t n, int64_t m) {
  total_ = m;
  const std::string of = m >= 0 ? " of " + std::to_string(m) : "";
  window_.show(1, 1, rt::pad(std::to_string(n) + " " + noun_ + of + " " + verb_, WIDTH));
  rt::refresh();
}

bool WorkProgress::step(int64_t n, int64_t m) {
  if (stopped_) return false;
  const int64_t now = rt::clock().monotonic_ms();
  if (!started_) {
    started_ = true;
    since_ms_ = now;
    draw(n, m);
    return true;
  }
  const bool due = now - since_ms_ >= EVERY_MS;
  // A new pass (another file, its own total) shows its start.
  if (due || n == m || m != total_) draw(n, m);
  if (!due) return true;
  since_ms_ = now;
  // The keys are looked at once the rule has run a while: a key typed
  // before it began is no answer to it. Keys typed ahead for what comes
  // after the rule stay for it.
  stopped_ = rt::keyboard().stop_requested();
  return !stopped_;
}

void WorkProgress::tell_stopped() { MESSAGE("Stopped: nothing was changed."); }

}  // namespace inv::kit
