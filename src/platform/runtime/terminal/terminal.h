#pragma once
// The terminal as the program's screen and keyboard: raw input, the alternate
// screen, the keypad, mouse and key-reporting modes, the palette. Everything
// is put back on every way out: stop(), exit(), std::terminate and fatal
// signals.
#include <memory>
#include <string>

#include "platform/runtime/terminal/terminal_display.h"
#include "platform/runtime/terminal/terminal_input.h"

namespace inv::rt {

class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes the terminal on standard input and output and installs its display
  // and input; false with a message when they are not a usable terminal.
  bool start(std::string* error);
  void stop();
  // Around a child program: the terminal as the program found it, then ours again.
  void suspend();
  void resume();

  bool started() const { return started_; }
  TerminalDisplay* display() { return display_.get(); }
  TerminalInput* input() { return input_.get(); }

 private:
  void write_all(std::string_view bytes) const;
  void update_size();

  bool started_ = false, suspended_ = false;
  int in_fd_ = 0, out_fd_ = 1;
  std::string start_sequence_, reset_sequence_;
  std::unique_ptr<TerminalDisplay> display_;
  std::unique_ptr<TerminalInput> input_;
  struct Modes;
  std::unique_ptr<Modes> modes_;
};

// The program's one terminal.
bool start_terminal(std::string* error);
void stop_terminal();
Terminal& terminal();

}  // namespace inv::rt
