/*
 * Merges keys queued by the program, keys read ahead and live input events into one stream, taken
 * in that order. translate turns each event into a key or into a side effect with no key. Both
 * ways of reading a key finish in taken, which records the last key and fetches paste text. A
 * source must be set before a wait that finds both queues empty.
 */
#include "platform/runtime/keyboard/keyboard.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/clock.h"

namespace inv::rt {

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

void Keyboard::reset() {
  queue_.clear();
  typed_.clear();
  pastes_.clear();
  pasted_.clear();
  map_.clear();
  last_key_ = 0;
  idle_ = nullptr;
  idle_interval_ms_ = 500;
  on_break_ = on_terminate_ = before_wait_ = nullptr;
  mouse_ = MouseState{};
  ending_ = false;
}

void Keyboard::press(int key) {
  // The text goes to the front because queue_ is emptied before typed_; each PASTE key must meet
  // its own text in pastes_.
  if (key == keys::PASTE) pastes_.push_front(pasted_);
  queue_.push_back(key);
}

int Keyboard::taken(int key) {
  if (key == keys::PASTE) {
    pasted_.clear();
    if (!pastes_.empty()) {
      pasted_ = std::move(pastes_.front());
      pastes_.pop_front();
    }
  }
  last_key_ = key;
  return key;
}

void Keyboard::set_ending() {
  ending_ = true;
  queue_.clear();
  typed_.clear();
  pastes_.clear();
}

void Keyboard::set_idle(std::function<void()> idle, int interval_ms) {
  idle_ = std::move(idle);
  idle_interval_ms_ = interval_ms > 0 ? interval_ms : 500;
}

std::optional<int> Keyboard::translate(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key: {
      // The map is applied once, as the event is read. Keys in typed_ are therefore already
      // mapped, and those from press bypass the map.
      auto it = map_.find(e.key);
      return it == map_.end() ? e.key : it->second;
    }
    case InputEvent::Kind::Mouse: {
      const MouseEvent& m = e.mouse;
      mouse_.present = true;
      // A wheel notch returns early, so it leaves the button and the press times alone.
      if (m.wheel) {
        mouse_.row = m.row;
        mouse_.col = m.col;
        return m.wheel < 0 ? keys::WHEEL_UP : keys::WHEEL_DOWN;
      }
      mouse_.button = m.button;
      if (m.press) {
        // The old values must be saved before they are overwritten here and below. The saved
        // position is that of the latest mouse event, which may be a release.
        mouse_.previous_press_ms = mouse_.press_ms;
        mouse_.previous_row = mouse_.row;
        mouse_.previous_col = mouse_.col;
        mouse_.press_ms = clock().monotonic_ms();
        mouse_.shift = m.shift;
      }
      mouse_.row = m.row;
      mouse_.col = m.col;
      int base = m.press ? keys::MOUSE_LEFT : keys::MOUSE_LEFT_UP;
      // The codes are consecutive: a right press is 4001 + 1 = 4002, a middle release 4004 + 2 =
      // 4006. Other buttons count as left.
      return base + (m.button >= 1 && m.button <= 3 ? m.button - 1 : 0);
    }
    case InputEvent::Kind::Break:
      if (on_break_) on_break_();
      return std::nullopt;
    case InputEvent::Kind::Terminate:
      if (on_terminate_) on_terminate_();
      // Thrown even when the handler returns, so no caller goes on polling.
      throw std::runtime_error("the terminal is gone");
    case InputEvent::Kind::Refused:
      beep();
      return std::nullopt;
    case InputEvent::Kind::Redraw:
      refresh();
      return std::nullopt;
    case InputEvent::Kind::Suspend:  // the terminal carries it out where it can
      return std::nullopt;
    case InputEvent::Kind::Paste:
      if (e.text.empty()) return std::nullopt;
      pastes_.push_back(e.text);
      return keys::PASTE;
  }
  return std::nullopt;
}

std::optional<int> Keyboard::take(int timeout_ms) {
  if (!queue_.empty()) {
    int k = queue_.front();
    queue_.pop_front();
    return k;
  }
  if (!typed_.empty()) {
    int k = typed_.front();
    typed_.pop_front();
    return k;
  }
  if (!source_) throw std::logic_error("no keyboard input source");
  auto e = source_->poll(timeout_ms);
  // An empty result means a timeout or, below, an event that gave no key; wait_key loops on both.
  if (!e) return std::nullopt;
  return translate(*e);
}

int Keyboard::wait_key() {
  if (before_wait_) before_wait_();
  refresh();
  if (ending_) {
    last_key_ = keys::ESC;
    return last_key_;
  }
  for (;;) {
    int64_t start = clock().monotonic_ms();
    for (;;) {
      int64_t waited = clock().monotonic_ms() - start;
      // With an idle procedure only the rest of the interval is waited, so keyless events do not
      // postpone it: after 120 of 500 ms, 380 remain.
      int left = static_cast<int>(idle_ ? idle_interval_ms_ - waited : idle_interval_ms_);
      if (left < 0) left = 0;
      if (auto k = take(left)) return taken(*k);
      refresh();
      if (clock().monotonic_ms() - start >= idle_interval_ms_) break;
    }
    if (idle_) {
      idle_();
      refresh();
    }
  }
}

bool Keyboard::key_waiting() {
  if (ending_) return false;
  if (!queue_.empty() || !typed_.empty()) return true;
  if (!source_) return false;
  while (auto e = source_->poll(0)) {
    if (auto k = translate(*e)) {
      typed_.push_back(*k);
      return true;
    }
  }
  return false;
}

int Keyboard::read_key_if_any() {
  if (!key_waiting()) return 0;
  auto k = take(0);
  if (!k) return 0;
  return taken(*k);
}

bool Keyboard::stop_requested() {
  if (ending_) return true;
  if (source_)
    while (auto e = source_->poll(0)) {
      // Caught before translate, which would run the break handler.
      if (e->kind == InputEvent::Kind::Break) return true;
      if (auto k = translate(*e)) typed_.push_back(*k);
    }
  // Only typed_ is searched, so an Esc queued by press does not count as a stop.
  for (auto it = typed_.begin(); it != typed_.end(); ++it) {
    if (*it != keys::ESC && *it != keys::CTRL_ESC) continue;
    typed_.erase(it);
    return true;
  }
  return false;
}

bool Keyboard::wait_for_key_ms(int ms) {
  if (ending_) return false;
  int64_t end = clock().monotonic_ms() + ms;
  refresh();
  for (;;) {
    if (key_waiting()) return true;
    // Measured against a fixed end, so keyless events cannot prolong the wait.
    int64_t left = end - clock().monotonic_ms();
    if (left <= 0) return false;
    if (!source_) return false;
    if (auto e = source_->poll(static_cast<int>(left))) {
      if (auto k = translate(*e)) {
        typed_.push_back(*k);
        return true;
      }
    }
  }
}

}  // namespace inv::rt
