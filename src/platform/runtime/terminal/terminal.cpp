#include "platform/runtime/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/child_programs.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/terminal/terminal_charset.h"
#include "platform/runtime/terminal/terminal_description.h"
#include "platform/runtime/terminal/terminal_signals.h"
#include "platform/runtime/values/clock.h"

namespace inv::rt {

namespace {

// Key reporting asked of the terminal: the application keypad comes from the
// description; xterm modifyOtherKeys level 2, the CSI u protocol, SGR mouse
// reports and bracketed paste, each undone in reverse at the end.
constexpr const char* REPORTING_ON = "\x1b[>4;2m\x1b[>1u\x1b[?1000h\x1b[?1006h\x1b[?2004h";
constexpr const char* REPORTING_OFF = "\x1b[?2004l\x1b[?1006l\x1b[?1000l\x1b[<u\x1b[>4;0m";

// xterm's window operation "resize the text area" to 25 rows, and back.
constexpr const char* ASK_FOR_25_ROWS = "\x1b[8;25t";
constexpr const char* BACK_TO_24_ROWS = "\x1b[8;24t";

// How long a write waits for a terminal that takes nothing more.
constexpr int WRITE_WAIT_MS = 5000;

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

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}
Terminal::~Terminal() { stop(); }

bool Terminal::write_all(std::string_view bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A terminal left non-blocking by another program: wait until it takes
      // more, so that no part of a frame is lost.
      pollfd p{out_fd_, POLLOUT, 0};
      int r = ::poll(&p, 1, WRITE_WAIT_MS);
      if (r > 0 || (r < 0 && errno == EINTR)) continue;
      return false;
    }
    if (n <= 0) return false;  // the terminal is gone; the input will say so
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Terminal::set_raw_modes(std::string* error) {
  int r;
  do {
    r = tcsetattr(in_fd_, TCSAFLUSH, &modes_->raw);
  } while (r != 0 && errno == EINTR);
  // tcsetattr succeeds when any of the changes was made: read them back.
  termios now{};
  bool raw = r == 0 && tcgetattr(in_fd_, &now) == 0 && (now.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) == 0 &&
             now.c_cc[VMIN] == 1 && now.c_cc[VTIME] == 0;
  if (!raw && error)
    *error = std::string("inv cannot switch the terminal to reading single keys: ") +
             (r != 0 ? std::strerror(errno) : "the terminal kept its line mode");
  return raw;
}

void Terminal::update_size() {
  winsize ws{};
  int rows = SCREEN_ROWS, cols = SCREEN_COLS;
  CellPixels cell;
  // A terminal that does not know its size yet (0 x 0) is drawn as 80 x 25
  // until it says otherwise: never nothing at all.
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
    // Pictures drawn in pixels are sized by the cells' pixels, where the terminal says them.
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) cell = {ws.ws_xpixel / cols, ws.ws_ypixel / rows};
  }
  display_->set_size(rows, cols);
  display_->set_cell_pixels(cell);
}

std::string Terminal::ask(std::string_view query, const std::function<bool(std::string_view)>& complete,
                          int timeout_ms) {
  std::string answer;
  if (!write_all(query)) return answer;
  const int64_t until = clock().monotonic_ms() + timeout_ms;
  while (!complete(answer)) {
    const int64_t left = until - clock().monotonic_ms();
    if (left <= 0) break;
    pollfd p{in_fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || !(p.revents & POLLIN)) break;
    char buf[256];
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n <= 0) break;
    answer.append(buf, static_cast<std::size_t>(n));
  }
  return answer;
}

bool Terminal::start(std::string* error) {
  if (started_) return true;
  if (!isatty(in_fd_) || !isatty(out_fd_)) {
    *error = "inv runs in a terminal: its standard input and output must be a terminal window, not a file or pipe.";
    return false;
  }
  auto charset = TerminalCharset::of_locale(error);
  if (!charset) return false;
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

  display_ = std::make_unique<TerminalDisplay>(
      [this](std::string_view s) {
        if (!write_all(s)) display_->invalidate();  // painted again in full next time
      },
      d.mode, d.controls);
  display_->set_charset(*charset);
  display_->set_asker([this](std::string_view query, const std::function<bool(std::string_view)>& complete,
                             int timeout_ms) { return ask(query, complete, timeout_ms); });
  KeyDecoder::Options options;
  options.ctrl_h_is_backspace = d.ctrl_h_is_backspace;
  KeyDecoder decoder(options);
  for (auto& [bytes, key] : d.key_sequences) decoder.add_sequence(bytes, key);
  input_ = std::make_unique<TerminalInput>(in_fd_, signal_fd, std::move(decoder), escape_wait_ms());
  input_->set_resize_handler([this] { update_size(); });
  input_->set_hold([this](const InputEvent& e) {
    return e.kind == InputEvent::Kind::Mouse ? display_->too_small() : display_->holds_keys();
  });
  input_->set_mouse_map([this](MouseEvent& m) { return display_->map_mouse(m); });
  input_->set_suspend_handler([this] { return stop_for_job_control(); });
  input_->set_continue_handler([this] {
    if (!suspended_) take_again();
  });
  if (!charset->utf8()) input_->set_converter([c = *charset](std::string_view b) mutable { return c.to_utf8(b); });

  // Every failure from here on leaves the terminal as it was.
  auto undo = [this] {
    tcsetattr(in_fd_, TCSANOW, &modes_->saved);
    terminal_signals::disarm();
    terminal_signals::uninstall();
    input_.reset();
    display_.reset();
  };
  terminal_signals::set_restore(out_fd_, reset_sequence_, modes_->saved);
  if (!set_raw_modes(error)) {
    undo();
    return false;
  }
  if (!write_all(start_sequence_)) {
    *error = std::string("inv cannot write to the terminal: ") + std::strerror(errno);
    undo();
    return false;
  }
  update_size();
  // One row short of the screen: ask once for the row (xterm's window
  // operations; terminals that do not have them ignore the request).
  if (display_->rows() == SCREEN_ROWS - 1 && display_->cols() >= SCREEN_COLS) {
    write_all(ASK_FOR_25_ROWS);
    asked_for_rows_ = true;
  }

  set_display(display_.get());
  keyboard().set_source(input_.get());
  keyboard().set_mouse_present(true);
  set_child_hooks({[this] { suspend(); }, [this] { resume(); }, [] { return terminal_signals::ending_requested(); }});
  started_ = true;
  return true;
}

void Terminal::stop() {
  if (!started_) return;
  if (!suspended_) {
    std::string bytes = reset_sequence_;
    // The row the program asked for goes back with it.
    winsize ws{};
    if (asked_for_rows_ && ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row == SCREEN_ROWS) bytes += BACK_TO_24_ROWS;
    write_all(bytes);
    tcsetattr(in_fd_, TCSANOW, &modes_->saved);
  }
  set_child_hooks({});
  terminal_signals::disarm();
  terminal_signals::uninstall();
  if (&rt::display() == display_.get()) set_display(nullptr);
  if (keyboard().source() == input_.get()) keyboard().set_source(nullptr);
  input_.reset();
  display_.reset();
  started_ = suspended_ = asked_for_rows_ = false;
}

void Terminal::give_back() {
  write_all(reset_sequence_);
  tcsetattr(in_fd_, TCSANOW, &modes_->saved);
  terminal_signals::disarm();
}

void Terminal::take_again() {
  terminal_signals::set_restore(out_fd_, reset_sequence_, modes_->saved);
  set_raw_modes(nullptr);
  write_all(start_sequence_);
  update_size();
}

void Terminal::suspend() {
  if (!started_ || suspended_) return;
  give_back();
  terminal_signals::catch_stop(false);
  suspended_ = true;
}

void Terminal::resume() {
  if (!started_ || !suspended_) return;
  terminal_signals::catch_stop(true);
  take_again();
  input_->drop_breaks();
  suspended_ = false;
}

bool Terminal::stop_for_job_control() {
  if (!terminal_signals::job_control()) return false;
  give_back();
  terminal_signals::stop_process();
  take_again();
  return true;
}

Terminal& terminal() {
  static Terminal t;
  return t;
}

bool terminal_gone(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool start_terminal(std::string* error) { return terminal().start(error); }
void stop_terminal() { terminal().stop(); }

}  // namespace inv::rt
