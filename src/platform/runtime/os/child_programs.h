#pragma once
// Running other programs: always from an argument vector, never through a
// shell, so nothing a user typed is read by one. A program that does not end
// can always be ended: by the user, by an order to end this program (SIGTERM,
// SIGHUP: the terminal went away), or after a time without any sign of work.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace inv::rt {

// The small loader reports a program that cannot be started at all (not
// found, not executable) as the run code -1; the full loader as exit status 127.
enum class Loader { Small, Full };

// How long a program told to end (SIGTERM) has before it is killed (SIGKILL).
constexpr int CHILD_GRACE_MS = 2000;
// How often a running child's watch is asked whether to end it.
constexpr int CHILD_WATCH_MS = 100;

// Starts the program argv[0] (looked up in PATH) with its arguments, hands it
// the terminal (see set_child_hooks), waits for it and returns its exit status
// (128 + the signal when a signal ended it). While it runs, Ctrl-C reaches
// only the child; an order to end this program ends the child first.
int run_command(const std::vector<std::string>& argv, Loader loader);
// What the last run_command or run_with_input returned.
int last_exit_code();

// A program fed on its standard input, block by block, with what it writes
// to its standard output and error captured together. The terminal stays with
// this program (the child has no use for it); the child runs in a process
// group of its own, which is what is ended when it must be.
struct ChildFeed {
  // The next block of the input; an empty one ends it.
  std::function<std::string_view()> next_block;
  // Asked every CHILD_WATCH_MS while the child runs and between blocks once
  // that long has passed: true ends the child. May throw (an order to end
  // the program): the child is ended before the exception goes on.
  std::function<bool()> stop;
  // A child that takes no input and writes nothing for this long is ended.
  int stall_limit_ms = 120 * 1000;
};
struct PipedRun {
  bool started = false;
  int start_error = 0;     // errno when it could not be started
  int status = 0;          // exit status, 128 + the signal that ended it
  bool stalled = false;    // ended after the stall limit
  bool stopped = false;    // ended because the watch asked
  std::string output;      // its first MAX_OUTPUT bytes
  static constexpr std::size_t MAX_OUTPUT = 64 * 1024;
};
PipedRun run_with_input(const std::vector<std::string>& argv, const ChildFeed& feed);

// Around run_command: before and after run before a child starts and after it
// ends (the terminal hands the child a normal terminal and takes it back);
// ending answers whether this program was told to end meanwhile. Any may be empty.
struct ChildHooks {
  std::function<void()> before, after;
  std::function<bool()> ending;
};
void set_child_hooks(ChildHooks hooks);

}  // namespace inv::rt
