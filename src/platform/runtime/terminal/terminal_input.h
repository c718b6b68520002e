#pragma once
// Keys from the terminal: waits in poll(2) on the terminal and the signal pipe
// (no busy waiting), decodes the bytes, and answers a lone Esc once nothing
// has followed it for the escape wait. An order to end goes before any key
// typed ahead, and every key not yet taken is thrown away with it.
#include <deque>
#include <functional>

#include "platform/runtime/keyboard/input.h"
#include "platform/runtime/terminal/key_decoder.h"

namespace inv::rt {

class TerminalInput : public InputSource {
 public:
  // fd: the terminal; signal_fd: the read end of the signal pipe, or -1.
  TerminalInput(int fd, int signal_fd, KeyDecoder decoder, int escape_wait_ms = 35);

  // timeout_ms < 0 waits for ever.
  std::optional<InputEvent> poll(int timeout_ms) override;

  // Called on SIGWINCH before the Redraw event is delivered.
  void set_resize_handler(std::function<void()> f) { on_resize_ = std::move(f); }
  // While it answers true (the terminal is too small to show the screen),
  // typed keys and mouse presses are answered with a beep and dropped: the
  // user cannot see what they would do.
  void set_hold(std::function<bool()> hold) { hold_ = std::move(hold); }
  // Ctrl-Break signals that arrived while a child program had the terminal
  // were the child's: they are dropped.
  void drop_breaks();

 private:
  bool read_terminal(int64_t now);
  void read_signals();
  void discard_typed();

  int fd_, signal_fd_;
  KeyDecoder decoder_;
  int escape_wait_ms_;
  int64_t pending_since_ = 0;
  bool gone_ = false;  // the terminal closed: every poll says Terminate
  bool ending_ = false;  // told to end: every poll says Terminate, typed keys are dropped
  std::deque<InputEvent> signals_;
  std::function<void()> on_resize_;
  std::function<bool()> hold_;
};

}  // namespace inv::rt
