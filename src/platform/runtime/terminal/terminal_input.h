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
  // Ctrl+Z or SIGTSTP: stops the program for the shell's job control and
  // answers true once it goes on (a Redraw event follows), or false where
  // there is no job control (Ctrl+Z is then refused with a beep).
  void set_suspend_handler(std::function<bool()> f) { on_suspend_ = std::move(f); }
  // SIGCONT: the program was stopped from outside and goes on; called before
  // the Redraw event is delivered.
  void set_continue_handler(std::function<void()> f) { on_continue_ = std::move(f); }
  // While it answers true for a typed key or mouse report (the terminal is
  // too small to show the screen), the event is answered with a beep and
  // dropped: the user cannot see what it would do.
  void set_hold(std::function<bool(const InputEvent&)> hold) { hold_ = std::move(hold); }
  // Mouse reports from terminal to screen coordinates; a report it answers
  // false for is the display's own and reaches the program as a Redraw.
  void set_mouse_map(std::function<bool(MouseEvent&)> map) { mouse_map_ = std::move(map); }
  // What is read from the terminal, turned into UTF-8 before it is decoded
  // (a terminal in another character set).
  void set_converter(std::function<std::string(std::string_view)> f) { converter_ = std::move(f); }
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
  std::function<void()> on_resize_, on_continue_;
  std::function<bool()> on_suspend_;
  std::function<bool(const InputEvent&)> hold_;
  std::function<bool(MouseEvent&)> mouse_map_;
  std::function<std::string(std::string_view)> converter_;
};

}  // namespace inv::rt
