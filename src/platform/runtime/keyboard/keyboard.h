#pragma once
// The keyboard service: waiting for keys (with the idle procedure running at its
// interval), keys queued by the program, the key map that delivers one key as
// another, the last key, and the mouse state.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <deque>
#include <map>
#include <string>

#include "platform/runtime/keyboard/input.h"
#include "platform/runtime/keyboard/keys.h"

namespace inv::rt {

struct MouseState {
  bool present = false;
  int row = 0, col = 0;
  int button = 0;           // button of the last press or release
  bool shift = false;       // Shift held at the last press
  int64_t press_ms = 0;     // when the last press came (monotonic clock)
  int64_t previous_press_ms = 0;
  int previous_row = 0, previous_col = 0;
};

using KeyMap = std::map<int, int>;

class Keyboard {
 public:
  // Waits for a key: refreshes the display, runs the idle procedure every
  // interval while nothing comes, applies the key map and remembers the key as
  // the last key. Ctrl-Break opens the stop box through the break handler.
  int wait_key();
  // A key is waiting (queued, or already typed); never blocks.
  bool key_waiting();
  // The next key if one is waiting, else 0; never blocks.
  int read_key_if_any();
  // Waits up to ms for a key to arrive; true if one is waiting.
  bool wait_for_key_ms(int ms);
  // For work that goes on without waiting for keys (a write rule, a child
  // program, a copy): reads what has come, never waiting, and answers whether
  // Esc, Ctrl+Esc or Ctrl+C (Ctrl-Break, which then opens no stop box) was
  // typed, taking that key out. Other keys stay, in their order, for the next
  // wait; an order to end ends the program as it does in a wait.
  bool stop_requested();

  int last_key() const { return last_key_; }
  void set_last_key(int key) { last_key_ = key; }

  // Queues a key ahead of the typed ones (PRESS). A PASTE queued again
  // brings its text with it.
  void press(int key);

  // The text of the last PASTE key taken.
  const std::string& pasted() const { return pasted_; }

  // One key delivered as another.
  void map_key(int from, int to) { map_[from] = to; }
  void unmap_key(int from) { map_.erase(from); }
  const KeyMap& key_map() const { return map_; }
  void set_key_map(const KeyMap& m) { map_ = m; }

  void set_idle(std::function<void()> idle, int interval_ms);
  void stop_idle() { idle_ = nullptr; }

  // Called on Ctrl-Break and on an order to end (no key can be waited for).
  void set_break_handler(std::function<void()> h) { on_break_ = std::move(h); }
  void set_terminate_handler(std::function<void()> h) { on_terminate_ = std::move(h); }

  const MouseState& mouse() const { return mouse_; }
  void set_mouse_present(bool p) { mouse_.present = p; }
  void clear_mouse_press() { mouse_.button = 0; }

  // Called before every wait, so that nothing (open record reads) is held
  // while the program waits for the user.
  void set_before_wait(std::function<void()> f) { before_wait_ = std::move(f); }

  // Once the program must end without a user (a signal, a lost terminal),
  // every wait answers Esc at once, and keys typed or queued before are
  // thrown away: no key is waiting any more.
  void set_ending();
  bool ending() const { return ending_; }

  void set_source(InputSource* s) { source_ = s; }
  // Back to the state at program start (tests run many programs in one process).
  void reset();
  InputSource* source() const { return source_; }

 private:
  std::optional<int> take(int timeout_ms);
  std::optional<int> translate(const InputEvent& e);
  // The key as the program gets it; a PASTE takes its text.
  int taken(int key);

  InputSource* source_ = nullptr;
  std::deque<int> queue_;
  std::deque<int> typed_;  // keys read while testing for a waiting key
  std::deque<std::string> pastes_;  // the texts of the PASTE keys not taken yet, in order
  std::string pasted_;
  KeyMap map_;
  int last_key_ = 0;
  std::function<void()> idle_;
  int idle_interval_ms_ = 500;
  std::function<void()> on_break_, on_terminate_, before_wait_;
  MouseState mouse_;
  bool ending_ = false;
};

Keyboard& keyboard();

}  // namespace inv::rt
