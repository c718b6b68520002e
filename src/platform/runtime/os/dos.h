#pragma once
// DOS services: deleting and renaming files, running other programs, "cls".
// File names are DOS names (see paths.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace inv::rt {

// DOS error codes; a failure without a DOS code is DOS_ERRNO_BASE + errno.
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_NOT_SAME_DEVICE = 17;
constexpr int DOS_FILE_EXISTS = 80;
constexpr int DOS_ERRNO_BASE = 1000;

// 0 or an error code. A rename never replaces an existing file.
int remove_file(std::string_view name);
int rename_file(std::string_view from, std::string_view to);
std::string dos_error_text(int code);
// The error code of an errno value.
int dos_error(int errno_value);

// The small loader reports a program that cannot be started at all (not
// found, not executable) as the run code -1; the full loader as exit status 127.
enum class Loader { Small, Full };

// Starts the program argv[0] (looked up in PATH) with its arguments, never
// through a shell, waits for it and returns its exit status (128 + the
// signal when a signal ended it). While it runs, Ctrl-C reaches only the child.
int run_command(const std::vector<std::string>& argv, Loader loader);
// What the last run_command or run_with_input returned.
int last_exit_code();

// A program fed on its standard input, with what it writes to its standard
// output and error captured together. Like run_command it starts from the
// argument vector, never through a shell, and Ctrl-C reaches only the child;
// the terminal stays with this program (the child has no use for it).
struct PipedRun {
  bool started = false;
  int start_error = 0;     // errno when it could not be started
  int status = 0;          // exit status, 128 + the signal that ended it
  bool timed_out = false;  // stopped after time_limit_ms
  std::string output;      // its first MAX_OUTPUT bytes
  static constexpr std::size_t MAX_OUTPUT = 64 * 1024;
};
PipedRun run_with_input(const std::vector<std::string>& argv, std::string_view input, int time_limit_ms);

// Run before a child starts and after it ends (the terminal hands the child
// a normal terminal and takes it back). Either may be empty.
void set_child_hooks(std::function<void()> before, std::function<void()> after);

// Clears the screen (white on black, cursor home) and shows it.
void cls();

}  // namespace inv::rt
