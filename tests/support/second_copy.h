#pragma once
// Two copies of the program on one folder, headless. Each copy needs its
// own record buffers, database connections, tag queue, keyboard and screen,
// and those are process-wide: so the second copy is a child process, forked
// from the test before either copy opens a database of the folder (no
// SQLite connection crosses the fork), running its own script on its own
// in-memory display. The two go in step through a pair of pipes: one side
// says a word, the other waits to hear it.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace inv::test {

class Channel {
 public:
  Channel(int read_fd, int write_fd) : in_(read_fd), out_(write_fd) {}
  void say(const std::string& word);
  // Waits up to limit for the next word: true when it is `word`.
  bool hear(const std::string& word, std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Waits up to limit for the other side to end (its process gone): true
  // when it did, with no word left unheard.
  bool hear_end(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // The word heard last (or why none came), for a failure's message.
  const std::string& last_heard() const { return last_; }

 private:
  using Clock = std::chrono::steady_clock;
  bool read_more(Clock::time_point until);

  int in_, out_;
  std::string pending_;
  std::string last_;
};

// What went wrong in a copy, gathered as it runs (gtest's own checks do not
// reach the test from a child process).
class Faults {
 public:
  void expect(bool ok, const std::string& what);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class SecondCopy {
 public:
  // Forks the child in the test's working directory; body runs there with
  // the channel to the test and returns what went wrong ("" when nothing).
  // The test's process must have no database of the folder open.
  explicit SecondCopy(const std::function<std::string(Channel&)>& body);
  ~SecondCopy();  // a child still running is killed
  SecondCopy(const SecondCopy&) = delete;
  SecondCopy& operator=(const SecondCopy&) = delete;

  Channel& channel() { return channel_; }
  // Waits up to limit for the child to end: what went wrong in it, "" when
  // nothing did.
  std::string finish(std::chrono::milliseconds limit = std::chrono::seconds(60));

 private:
  pid_t pid_ = -1;
  int result_fd_ = -1;
  Channel channel_{-1, -1};
};

// Runs body in a process of its own and waits for it (data made for a test
// through the program's own files, which the test's process then never had
// open): what went wrong in it, "" when nothing did.
std::string in_own_process(const std::function<std::string()>& body);

// The databases of the working directory that this process has open (none
// may be when a copy is forked).
std::string open_databases();

}  // namespace inv::test
