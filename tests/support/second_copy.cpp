/*
 * Forks a child that runs a given function beside the test and brings back what went wrong in it.
 * Two pipes carry newline-ended words between the sides through Channel, and a third carries the
 * child's fault text, whose end is marked by the pipe closing. The test talks through channel(),
 * then calls finish, which reads the faults and reaps the child; a child not reaped by then is
 * killed by the destructor.
 */
#include "support/second_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>

namespace inv::test {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe may take only part of the text, so it goes on from what was written. An interrupted call
// is repeated; another error ends the attempt silently.
void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Everything the fd gives until its end, waiting up to limit.
std::string read_to_end(int fd, std::chrono::milliseconds limit) {
  std::string out;
  const auto until = Clock::now() + limit;
  char buf[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return out + "\n(no end in time)";
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    // A timeout goes back to the top, where the spent deadline ends the loop.
    if (r <= 0) continue;
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// Runs body in the child and ends it: its faults go down result_fd.
[[noreturn]] void child(int result_fd, const std::function<std::string()>& body) {
  std::string faults;
  try {
    faults = body();
  } catch (const std::exception& e) {
    faults = std::string("the copy threw: ") + e.what();
  } catch (...) {
    faults = "the copy threw";
  }
  write_all(result_fd, faults);
  ::close(result_fd);
  // _exit skips the flushing of stdio, so buffered output would be lost without this.
  std::fflush(nullptr);
  // No test framework's end, no destructors of the test's process.
  ::_exit(faults.empty() ? 0 : 1);
}

std::string status_words(int status) {
  if (WIFSIGNALED(status)) return "the copy was killed by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "the copy ended with status " + std::to_string(WEXITSTATUS(status));
  return {};
}

}  // namespace

// The newline marks the word's end, so a word holding one would be heard as two.
void Channel::say(const std::string& word) { write_all(out_, word + "\n"); }

// Reads what has come into pending_, waiting until `until`: false, with
// why in last_, when nothing more will come (the other side has ended) or
// the time is up.
bool Channel::read_more(Clock::time_point until) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) {
      last_ = "(nothing in time)";
      return false;
    }
    pollfd p{in_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char buf[256];
    ssize_t n = ::read(in_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // hear_end compares last_ with this exact text, so the two must change together.
      last_ = "(the other copy went away)";
      return false;
    }
    pending_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
}

bool Channel::hear(const std::string& word, std::chrono::milliseconds limit) {
  // One deadline covers the whole wait; a word arriving in pieces does not extend it.
  const auto until = Clock::now() + limit;
  for (;;) {
    // One read may bring several words or part of one. With "ready\ngo\n" pending, this call takes
    // "ready" and leaves "go\n" for the next. A word that does not match is used up as well.
    if (auto nl = pending_.find('\n'); nl != std::string::npos) {
      last_ = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return last_ == word;
    }
    if (!read_more(until)) {
      last_ += ", waiting for \"" + word + "\"";
      return false;
    }
  }
}

bool Channel::hear_end(std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (pending_.empty())
    if (!read_more(until)) return last_ == "(the other copy went away)";
  last_ = "(a word was left: " + pending_ + ")";
  return false;
}

void Faults::expect(bool ok, const std::string& what) {
  if (!ok) text_ += what + "\n";
}

SecondCopy::SecondCopy(const std::function<std::string(Channel&)>& body) {
  int to_child[2], from_child[2], result[2];
  // Close-on-exec keeps these ends out of programs started later, which would otherwise hold a
  // pipe open and delay its end. On failure pid_ stays -1, which finish reports.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0 || ::pipe2(result, O_CLOEXEC) != 0)
    return;
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::close(result[0]);
    Channel mine(to_child[0], from_child[1]);
    // child does not return, so the forked process never runs on into the rest of the test.
    child(result[1], [&] { return body(mine); });
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  ::close(result[1]);
  // With the test's copies of the child's ends closed above, the child's exit shows up as end of
  // file on the remaining read ends.
  channel_ = Channel(from_child[0], to_child[1]);
  result_fd_ = result[0];
}

SecondCopy::~SecondCopy() {
  // Still positive only when finish did not reap the child. The wait after the kill keeps it from
  // staying a zombie.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (result_fd_ >= 0) ::close(result_fd_);
}

std::string SecondCopy::finish(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return "the copy could not be started";
  // The pipe is read before waiting: a child with more faults than the pipe holds would block in
  // write and never exit.
  std::string faults = read_to_end(result_fd_, limit);
  // The exit gets up to five seconds of its own, on top of limit.
  const auto until = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done != pid_) return faults + "\nthe copy did not end";
  // The pid may be reused once reaped, so the destructor must not signal it. A second finish would
  // report that the copy could not be started.
  pid_ = -1;
  std::string how = status_words(status);
  // A child with faults exits with 1 anyway, so the status is worth telling only when no text
  // came.
  if (!how.empty() && faults.empty()) return how;
  return faults;
}

std::string in_own_process(const std::function<std::string()>& body) {
  SecondCopy copy([&](Channel&) { return body(); });
  return copy.finish();
}

std::string open_databases() {
  std::string out;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::filesystem::path target = std::filesystem::read_symlink(e.path(), ec);
    // A descriptor whose link cannot be read is passed over.
    if (ec) continue;
    const std::string t = target.string();
    if (t.rfind(here.string(), 0) == 0 && (t.ends_with(".db") || t.ends_with("-wal") || t.ends_with("-shm") ||
                                          t.ends_with(".dat")))
      out += t + "\n";
  }
  return out;
}

}  // namespace inv::test
