#pragma once
// Signals while the terminal is ours. Ctrl-Break from outside (SIGINT), an
// order to end (SIGTERM, SIGHUP), a new size (SIGWINCH), an order to stop
// (SIGTSTP) and going on after a stop (SIGCONT) become bytes on a pipe that
// the input waits on. Every way out (exit, std::terminate, a fatal signal)
// first puts the terminal back as it was, with async-signal-safe calls.
#include <termios.h>

#include <string>

namespace inv::rt::terminal_signals {

constexpr char BREAK = 'I', TERMINATE = 'T', RESIZE = 'W', STOP = 'Z', CONTINUE = 'C';

// Installs the handlers; the read end of the pipe, or -1 with a message.
int install(std::string* error);
void uninstall();
// The first signal that ordered the program to end (SIGTERM, SIGHUP), else 0.
int ending_signal();

// What restoring the terminal on fd means: the bytes to write and its modes.
void set_restore(int fd, const std::string& sequence, const termios& modes);
// Stops the process as SIGTSTP does by default; returns once it goes on.
void stop_process();
// While a child program runs, SIGTSTP stops the program with it (the
// shell's job stops as a whole); true gives the signal back to the pipe.
void catch_stop(bool catch_it);
// The shell that started the program keeps jobs: a stop would be continued.
bool job_control();
void disarm();
// An order to end (SIGTERM, SIGHUP) has come since install; async-signal-safe.
bool ending_requested();
// Restores the terminal once (async-signal-safe); later calls do nothing
// until set_restore arms it again.
void restore_now();

}  // namespace inv::rt::terminal_signals
