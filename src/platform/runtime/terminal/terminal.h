#pragma once
// The terminal as the program's screen and keyboard: raw input, the alternate
// screen, the keypad, mouse and key-reporting modes, the palette, the locale's
// character set. Everything is put back on every way out: stop(), exit(),
// std::terminate, fatal signals, and a stop for job control (Ctrl+Z), after
// which the terminal is taken again and painted.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/terminal/terminal_display.h"
#include "platform/runtime/terminal/terminal_input.h"

namespace inv::rt {

class Terminal {
 public:
  // The terminal on the given descriptors (standard input and output by default).
  Terminal(int in_fd = 0, int out_fd = 1);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes the terminal and installs its display and input; false with a
  // message, and the terminal as it was, when it is not a usable terminal or
  // cannot be set up.
  bool start(std::string* error);
  void stop();
  // Around a child program: the terminal as the program found it, then ours again.
  void suspend();
  void resume();

  bool started() const { return started_; }
  TerminalDisplay* display() { return display_.get(); }
  TerminalInput* input() { return input_.get(); }

 private:
  bool write_all(std::string_view bytes) const;
  // The query written, then what the terminal sends back until complete
  // says it is whole or timeout_ms pass (keys typed meanwhile go with it).
  std::string ask(std::string_view query, const std::function<bool(std::string_view)>& complete, int timeout_ms);
  bool set_raw_modes(std::string* error);
  void update_size();
  // The terminal as the program found it, and ours again.
  void give_back();
  void take_again();
  bool stop_for_job_control();

  bool started_ = false, suspended_ = false;
  bool asked_for_rows_ = false;  // the terminal was asked to grow to 25 rows
  int in_fd_, out_fd_;
  std::string start_sequence_, reset_sequence_;
  std::unique_ptr<TerminalDisplay> display_;
  std::unique_ptr<TerminalInput> input_;
  struct Modes;
  std::unique_ptr<Modes> modes_;
};

// The terminal on fd has gone away (hung up or closed), for waits before the
// terminal is taken.
bool terminal_gone(int fd = 0);

// The program's one terminal.
bool start_terminal(std::string* error);
void stop_terminal();
Terminal& terminal();

}  // namespace inv::rt
