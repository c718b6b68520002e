/*
 * Turns signals into bytes on a pipe, so that the program can deal with them in its own loop, and
 * puts the terminal back when the process ends. notify writes one byte for each signal it gets, to
 * be read from the descriptor that install returns. The ending paths (fatal, on_terminate,
 * on_exit) meet in restore_now, which writes what set_restore stored and does so once, since it
 * clears armed first. Before set_restore or after disarm it does nothing.
 */
#include "platform/runtime/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

namespace inv::rt::terminal_signals {

namespace {

constexpr int NOTIFIED[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int FATAL[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

int pipe_fds[2] = {-1, -1};
struct sigaction saved_notified[std::size(NOTIFIED)];
struct sigaction saved_fatal[std::size(FATAL)];
struct sigaction saved_file_size;

// The restore state is plain memory so that a signal handler can use it.
char restore_bytes[1024];
size_t restore_length = 0;
int restore_fd = -1;
termios restore_modes;
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t first_ending_signal = 0;
std::terminate_handler previous_terminate = nullptr;

void notify(int sig) {
  // The interrupted code may be about to read errno, which the write below can change.
  int saved_errno = errno;
  char c = sig == SIGINT     ? BREAK
           : sig == SIGWINCH ? RESIZE
           : sig == SIGTSTP  ? STOP
           : sig == SIGCONT  ? CONTINUE
                             : TERMINATE;
  if (c == TERMINATE && first_ending_signal == 0) first_ending_signal = sig;
  if (pipe_fds[1] >= 0) {
    ssize_t ignored = write(pipe_fds[1], &c, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

void fatal(int sig) {
  restore_now();
  // The default action is set back and the signal raised again, so that the process still ends by
  // that signal and its parent can see which.
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_terminate() {
  restore_now();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void on_exit() { restore_now(); }

}  // namespace

int install(std::string* error) {
  if (pipe_fds[0] >= 0) return pipe_fds[0];
  first_ending_signal = 0;
  // Without O_NONBLOCK a full pipe would block notify inside the handler, and an empty one its
  // reader; O_CLOEXEC keeps the pipe from programs started by exec.
  if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("inv cannot set up its signal pipe: ") + std::strerror(errno);
    return -1;
  }
  struct sigaction sa {};
  sa.sa_handler = notify;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(NOTIFIED); ++i) sigaction(NOTIFIED[i], &sa, &saved_notified[i]);
  struct sigaction fa {};
  fa.sa_handler = fatal;
  sigemptyset(&fa.sa_mask);
  fa.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(FATAL); ++i) sigaction(FATAL[i], &fa, &saved_fatal[i]);
  // A write past the file-size limit (ulimit -f) fails as on a full disk,
  // with the program's own message, instead of killing it.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &saved_file_size);
  // install may run again after uninstall, but atexit has no way to take a function back, so it is
  // registered once.
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(on_exit);
    at_exit_registered = true;
  }
  previous_terminate = std::set_terminate(on_terminate);
  return pipe_fds[0];
}

void uninstall() {
  if (pipe_fds[0] < 0) return;
  // The handlers go back before the pipe closes, so that notify does not write to a closed
  // descriptor.
  for (size_t i = 0; i < std::size(NOTIFIED); ++i) sigaction(NOTIFIED[i], &saved_notified[i], nullptr);
  for (size_t i = 0; i < std::size(FATAL); ++i) sigaction(FATAL[i], &saved_fatal[i], nullptr);
  sigaction(SIGXFSZ, &saved_file_size, nullptr);
  std::set_terminate(previous_terminate);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  pipe_fds[0] = pipe_fds[1] = -1;
}

int ending_signal() { return first_ending_signal; }

void set_restore(int fd, const std::string& sequence, const termios& modes) {
  // armed is 0 while the stored state changes, so that a handler coming in between passes it by.
  // No more than 1024 bytes of the sequence are kept.
  armed = 0;
  restore_length = std::min(sequence.size(), sizeof restore_bytes);
  std::memcpy(restore_bytes, sequence.data(), restore_length);
  restore_fd = fd;
  restore_modes = modes;
  armed = 1;
}

void disarm() { armed = 0; }

bool ending_requested() { return first_ending_signal != 0; }

void stop_process() {
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  // With notify in place the signal would only put a byte in the pipe; the default action is what
  // stops the process.
  sigaction(SIGTSTP, &dfl, &ours);
  raise(SIGTSTP);  // the process stops here until the shell continues it
  sigaction(SIGTSTP, &ours, nullptr);
}

void catch_stop(bool catch_it) {
  if (pipe_fds[0] < 0) return;
  struct sigaction sa {};
  sa.sa_handler = catch_it ? notify : SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
}

bool job_control() {
  // A job-control shell gives each job a process group of its own in its
  // session; a stop signal to a group without such a parent is discarded.
  pid_t parent = getppid();
  return getpgid(parent) != getpgrp() && getsid(parent) == getsid(0);
}

void restore_now() {
  if (!armed) return;
  armed = 0;
  size_t done = 0;
  while (done < restore_length) {
    ssize_t n = write(restore_fd, restore_bytes + done, restore_length - done);
    if (n < 0 && errno == EINTR) continue;
    // Giving up on the sequence still leads to tcsetattr, so the terminal modes are put back
    // regardless.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(restore_fd, TCSANOW, &restore_modes);
}

}  // namespace inv::rt::terminal_signals
