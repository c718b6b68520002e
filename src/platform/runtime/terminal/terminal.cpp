#include "platform/runtime/terminal/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/dos/dos.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/terminal/terminal_description.h"
#include "platform/runtime/terminal/terminal_signals.h"

namespace inv::rt {

namespace {

// Key reporting asked of the terminal: the application keypad comes from the
// description; xterm modifyOtherKeys level 2, the CSI u protocol and SGR mouse
// reports, each undone in reverse at the end.
constexpr const char* REPORTING_ON = "\x1b[>4;2m\x1b[>1u\x1b[?1000h\x1b[?1006h";
constexpr const char* REPORTING_OFF = "\x1b[?1006l\x1b[?1000l\x1b[<u\x1b[>4;0m";

int escape_wait_ms() {
  // ESCDELAY, as curses programs read it, within sensible bounds.
  if (const char* s = std::getenv("ESCDELAY")) {
    int v = std::atoi(s);
    if (v >= 5 && v <= 1000) return v;
  }
  return 35;
}

}  // namespace

struct Terminal::Modes {
  termios saved{};
  termios raw{};
};

Terminal::Terminal() = default;
Terminal::~Terminal() { stop(); }

void Terminal::write_all(std::string_view bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; the input will say so
    done += static_cast<size_t>(n);
  }
}

void Terminal::update_size() {
  winsize ws{};
  int rows = SCREEN_ROWS, cols = SCREEN_COLS;
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  display_->set_size(rows, cols);
}

bool Terminal::start(std::string* error) {
  if (started_) return true;
  if (!isatty(in_fd_) || !isatty(out_fd_)) {
    *error = "inv runs in a terminal: its standard input and output must be a terminal window, not a file or pipe.";
    return false;
  }
  TerminalDescription d;
  if (!read_terminal_description(out_fd_, &d, error)) return false;
  modes_ = std::make_unique<Modes>();
  if (tcgetattr(in_fd_, &modes_->saved) != 0) {
    *error = std::string("inv cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  modes_->raw = modes_->saved;
  termios& r = modes_->raw;
  r.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  r.c_oflag &= ~OPOST;
  r.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  r.c_cflag |= CS8;
  r.c_cc[VMIN] = 1;
  r.c_cc[VTIME] = 0;

  int signal_fd = terminal_signals::install(error);
  if (signal_fd < 0) return false;

  start_sequence_ = d.enter_screen + d.wrap_off + d.keypad_on + REPORTING_ON;
  reset_sequence_ = std::string(REPORTING_OFF) + d.keypad_off + "\x1b[0m" + d.reset_cursor_shape +
                    d.normal_cursor + d.wrap_on + (d.mode == ColourMode::Palette ? d.restore_colours : "") +
                    d.leave_screen;

  display_ = std::make_unique<TerminalDisplay>([this](std::string_view s) { write_all(s); }, d.mode, d.controls);
  KeyDecoder::Options options;
  options.ctrl_h_is_backspace = d.ctrl_h_is_backspace;
  KeyDecoder decoder(options);
  for (auto& [bytes, key] : d.key_sequences) decoder.add_sequence(bytes, key);
  input_ = std::make_unique<TerminalInput>(in_fd_, signal_fd, std::move(decoder), escape_wait_ms());
  input_->set_resize_handler([this] { update_size(); });
  input_->set_hold([this] { return display_->too_small(); });

  terminal_signals::set_restore(out_fd_, reset_sequence_, modes_->saved);
  tcsetattr(in_fd_, TCSAFLUSH, &modes_->raw);
  write_all(start_sequence_);
  update_size();

  set_display(display_.get());
  keyboard().set_source(input_.get());
  keyboard().set_mouse_present(true);
  set_child_hooks([this] { suspend(); }, [this] { resume(); });
  started_ = true;
  return true;
}

void Terminal::stop() {
  if (!started_) return;
  if (!suspended_) {
    write_all(reset_sequence_);
    tcsetattr(in_fd_, TCSANOW, &modes_->saved);
  }
  set_child_hooks(nullptr, nullptr);
  terminal_signals::disarm();
  terminal_signals::uninstall();
  if (&rt::display() == display_.get()) set_display(nullptr);
  if (keyboard().source() == input_.get()) keyboard().set_source(nullptr);
  input_.reset();
  display_.reset();
  started_ = suspended_ = false;
}

void Terminal::suspend() {
  if (!started_ || suspended_) return;
  write_all(reset_sequence_);
  tcsetattr(in_fd_, TCSANOW, &modes_->saved);
  terminal_signals::disarm();
  suspended_ = true;
}

void Terminal::resume() {
  if (!started_ || !suspended_) return;
  terminal_signals::set_restore(out_fd_, reset_sequence_, modes_->saved);
  tcsetattr(in_fd_, TCSAFLUSH, &modes_->raw);
  write_all(start_sequence_);
  input_->drop_breaks();
  update_size();
  suspended_ = false;
}

Terminal& terminal() {
  static Terminal t;
  return t;
}

bool start_terminal(std::string* error) { return terminal().start(error); }
void stop_terminal() { terminal().stop(); }

}  // namespace inv::rt
