#pragma once
// Signals while the terminal is ours. Ctrl-Break from outside (SIGINT), an
// order to end (SIGTERM, SIGHUP) and a new size (SIGWINCH) become bytes on a
// pipe that the input waits on. Every way out (exit, std::terminate, a fatal
// signal) first puts the terminal back as it was, with async-signal-safe calls.
#include <termios.h>

#include <string>

namespace inv::rt::terminal_signals {

constexpr char BREAK = 'I', TERMINATE = 'T', RESIZE = 'W';

// Installs the handlers; the read end of the pipe, or -1 with a message.
int install(std::string* error);
void uninstall();

// What restoring the terminal on fd means: the bytes to write and its modes.
void set_restore(int fd, const std::string& sequence, const termios& modes);
void disarm();
// Restores the terminal once (async-signal-safe); later calls do nothing
// until set_restore arms it again.
void restore_now();

}  // namespace inv::rt::terminal_signals
