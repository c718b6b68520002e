/*
 * Merges two sources, the terminal and the signal pipe, into one stream of events. poll runs a
 * loop that first answers from what is already there, in a fixed order: an order to end, queued
 * signal events, then decoded keys. When nothing is left it waits on both descriptors and goes
 * round again, with read_signals and read_terminal filling the queue and the decoder. Mouse
 * reports pass the mouse map and typed events the hold test on their way out.
 */
#include "platform/runtime/terminal/terminal_input.h"

#include <poll.h>

#include <algorithm>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/runtime/terminal/terminal_signals.h"

namespace inv::rt {

namespace {

// A paste whose end has not come after this long of nothing is what came.
constexpr int PASTE_WAIT_MS = 2000;

int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

InputEvent event_of(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

TerminalInput::TerminalInput(int fd, int signal_fd, KeyDecoder decoder, int escape_wait_ms)
    : fd_(fd), signal_fd_(signal_fd), decoder_(std::move(decoder)), escape_wait_ms_(escape_wait_ms) {}

void TerminalInput::discard_typed() {
  decoder_.discard();
  tcflush(fd_, TCIFLUSH);
}

void TerminalInput::read_signals() {
  char buf[64];
  bool resized = false;
  ssize_t n;
  do {
    n = read(signal_fd_, buf, sizeof buf);  // the pipe does not block
  } while (n < 0 && errno == EINTR);
  bool redraw = false;
  // A failed read leaves n at -1, and the loop is then skipped.
  for (ssize_t i = 0; i < n; ++i) {
    if (buf[i] == terminal_signals::BREAK) {
      signals_.push_back(event_of(InputEvent::Kind::Break));
    } else if (buf[i] == terminal_signals::TERMINATE) {
      ending_ = true;
    } else if (buf[i] == terminal_signals::RESIZE) {
      resized = true;
    } else if (buf[i] == terminal_signals::STOP) {
      // The handler stands on the left of || so that it runs for each stop byte, even when redraw
      // is already true.
      redraw = (on_suspend_ && on_suspend_()) || redraw;
    } else if (buf[i] == terminal_signals::CONTINUE) {
      if (on_continue_) on_continue_();
      redraw = true;
    }
  }
  if (ending_) return;
  if (resized && on_resize_) on_resize_();
  if (resized || redraw) signals_.push_back(event_of(InputEvent::Kind::Redraw));
}

// The pipe is read first, so that a Break still waiting in it is dropped too; other events in the
// queue stay.
void TerminalInput::drop_breaks() {
  if (signal_fd_ >= 0) read_signals();
  std::erase_if(signals_, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Break; });
}

bool TerminalInput::read_terminal(int64_t now) {
  char buf[4096];
  ssize_t n = read(fd_, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  std::string_view bytes(buf, static_cast<size_t>(n));
  if (converter_)
    decoder_.feed(converter_(bytes));
  else
    decoder_.feed(bytes);
  // Each read that leaves something unfinished starts the wait again, so a long paste runs out
  // only after 2000 ms without a byte.
  if (decoder_.pending()) pending_since_ = now;
  return true;
}

std::optional<InputEvent> TerminalInput::poll(int timeout_ms) {
  int64_t deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
  bool looked = false;  // the terminal was polled once since the call
  for (;;) {
    // An order to end may have come while keys typed ahead wait in the decoder.
    if (signal_fd_ >= 0 && decoder_.has_event()) read_signals();
    if (ending_) {
      discard_typed();
      return event_of(InputEvent::Kind::Terminate);
    }
    if (!signals_.empty()) {
      InputEvent e = signals_.front();
      signals_.pop_front();
      return e;
    }
    if (auto e = decoder_.next()) {
      if (e->kind == InputEvent::Kind::Suspend && on_suspend_)
        return event_of(on_suspend_() ? InputEvent::Kind::Redraw : InputEvent::Kind::Refused);
      if (e->kind == InputEvent::Kind::Mouse && mouse_map_ && !mouse_map_(e->mouse))
        return event_of(InputEvent::Kind::Redraw);
      bool typed = e->kind == InputEvent::Kind::Key || e->kind == InputEvent::Kind::Mouse ||
                   e->kind == InputEvent::Kind::Refused || e->kind == InputEvent::Kind::Paste;
      if (!typed || !hold_ || !hold_(*e)) return e;
      // Held: a beep says the key was not taken.
      return event_of(InputEvent::Kind::Refused);
    }
    // Tested after the decoder, so that keys read before the terminal closed are still delivered.
    if (gone_) return event_of(InputEvent::Kind::Terminate);

    int64_t now = now_ms();
    int64_t escape_due =
        decoder_.pending() ? pending_since_ + (decoder_.in_paste() ? PASTE_WAIT_MS : escape_wait_ms_) : -1;
    // The wait is over: flush closes what is pending, and the next round asks the decoder for the
    // result.
    if (escape_due >= 0 && now >= escape_due) {
      decoder_.flush();
      continue;
    }
    int64_t until = deadline;
    if (escape_due >= 0 && (until < 0 || escape_due < until)) until = escape_due;
    // An Esc due in 35 ms and a deadline 500 ms off give a wait of 35; with neither, -1 waits for
    // ever.
    int wait = until < 0 ? -1 : static_cast<int>(std::max<int64_t>(until - now, 0));
    // Past the deadline the terminal is still looked at once, without
    // waiting: a poll that does not wait sees what has been typed.
    if (deadline >= 0 && now >= deadline) {
      if (looked) return std::nullopt;
      wait = 0;
    }
    looked = true;

    pollfd fds[2] = {{fd_, POLLIN, 0}, {signal_fd_, POLLIN, 0}};
    int r = ::poll(fds, signal_fd_ >= 0 ? 2 : 1, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      gone_ = true;
      continue;
    }
    if (signal_fd_ >= 0 && (fds[1].revents & POLLIN)) read_signals();
    // A hang-up also goes through a read, so that bytes still waiting are taken first; the read
    // that finds the end sets gone_.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!read_terminal(now_ms())) gone_ = true;
    } else if (fds[0].revents & POLLNVAL) {
      gone_ = true;
    }
  }
}

}  // namespace inv::rt
