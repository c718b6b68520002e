#include "platform/media/isolated.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/media/failures.h"

namespace inv::media {

namespace {

// What the child writes: this header, the message, then the pixels.
struct Header {
  int32_t ok = 0;
  int32_t problem = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pages = 0;
  uint32_t message_bytes = 0;
};
constexpr uint32_t MAX_MESSAGE = 4096;

bool write_all(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The child may grow its address space by the limits' working memory.
// AddressSanitizer reserves terabytes of address space up front, so its
// builds leave this limit out.
void limit_address_space(const Limits& limits) {
#if defined(__SANITIZE_ADDRESS__)
  (void)limits;
#else
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return;
  unsigned long pages = 0;
  const int got = std::fscanf(f, "%lu", &pages);
  std::fclose(f);
  if (got != 1) return;
  const rlim_t most = static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + limits.max_work_bytes);
  rlimit as{most, most};
  setrlimit(RLIMIT_AS, &as);
#endif
}

// The child's world: default or ignored signals, no terminal, none of the
// parent's files, a time and a memory limit, no core files.
void confine_child(int answer_fd, const Limits& limits) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ}) signal(sig, SIG_IGN);
  for (int sig : {SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGCHLD, SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (null > 2) close(null);
  }
  if (answer_fd > 3) syscall(SYS_close_range, 3u, static_cast<unsigned>(answer_fd - 1), 0u);
  syscall(SYS_close_range, static_cast<unsigned>(answer_fd + 1), ~0u, 0u);

  rlimit core{0, 0};
  setrlimit(RLIMIT_CORE, &core);
  const rlim_t seconds = static_cast<rlim_t>(limits.time_limit_ms / 1000 + 2);
  rlimit cpu{seconds, seconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  limit_address_space(limits);
}

[[noreturn]] void child_main(int answer_fd, const ChildWork& work, const DecodeRequest& request) {
  // Above the standard three, which are about to become /dev/null (the pipe
  // can be below them when the program was started with one closed).
  if (answer_fd < 3) answer_fd = fcntl(answer_fd, F_DUPFD, 3);
  if (answer_fd < 0) _exit(4);
  confine_child(answer_fd, request.limits);
  Header header;
  std::string message;
  const Image* image = nullptr;
  std::optional<Result<Decoded>> result;
  try {
    result.emplace(work());
  } catch (...) {
    _exit(3);  // out of memory and the like: the parent says so
  }
  if (result->ok()) {
    image = &result->value().image;
    header.ok = 1;
    header.width = image->width;
    header.height = image->height;
    header.pages = result->value().pages;
  } else {
    header.problem = static_cast<int32_t>(result->problem());
    message = result->message().substr(0, MAX_MESSAGE);
    header.message_bytes = static_cast<uint32_t>(message.size());
  }
  const bool written = write_all(answer_fd, &header, sizeof header) &&
                       write_all(answer_fd, message.data(), message.size()) &&
                       (!image || write_all(answer_fd, image->rgba.data(), image->rgba.size()));
  _exit(written ? 0 : 4);
}

// Reads the child's answer as it comes, checking its header before the
// picture's memory is taken.
class Answer {
 public:
  Answer(Kind kind, const Limits& limits) : kind_(kind), limits_(limits) {}

  // False when the header is not one the limits allow.
  bool take(const char* data, std::size_t size) {
    while (size > 0) {
      std::size_t n = 0;
      if (got_ < sizeof header_) {
        n = std::min(size, sizeof header_ - got_);
        std::memcpy(reinterpret_cast<char*>(&header_) + got_, data, n);
        if (got_ + n == sizeof header_ && !accept_header()) return false;
      } else if (message_.size() < header_.message_bytes) {
        n = std::min<std::size_t>(size, header_.message_bytes - message_.size());
        message_.append(data, n);
      } else {
        n = std::min(size, image_.rgba.size() - pixels_);
        if (n == 0) return false;  // more than announced
        std::memcpy(image_.rgba.data() + pixels_, data, n);
        pixels_ += n;
      }
      got_ += n;
      data += n;
      size -= n;
    }
    return true;
  }

  bool complete() const {
    return got_ >= sizeof header_ && message_.size() == header_.message_bytes && pixels_ == image_.rgba.size();
  }

  Result<Decoded> result() {
    if (!header_.ok) return Failure{static_cast<Problem>(header_.problem), message_};
    return Decoded{std::move(image_), header_.pages};
  }

 private:
  bool accept_header() {
    if (header_.message_bytes > MAX_MESSAGE) return false;
    if (header_.ok) {
      if (check_decoded(kind_, header_.width, header_.height, limits_)) return false;
      image_ = Image::sized(header_.width, header_.height);
    } else if (header_.problem < 0 || header_.problem > static_cast<int32_t>(Problem::Failed)) {
      return false;
    }
    return true;
  }

  Kind kind_;
  const Limits& limits_;
  Header header_;
  std::size_t got_ = 0;
  std::string message_;
  Image image_;
  std::size_t pixels_ = 0;
};

void kill_and_reap(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// True when the child ended of its own accord with status 0 (or was reaped
// already, where SIGCHLD is ignored: then its answer alone decides).
bool reap(pid_t pid) {
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (got < 0) return errno == ECHILD;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Result<Decoded> run_isolated(Kind kind, const ChildWork& work, const DecodeRequest& request) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return system_failure(kind, errno);
  const pid_t pid = fork();
  if (pid < 0) {
    const int e = errno;
    close(fds[0]);
    close(fds[1]);
    return system_failure(kind, e);
  }
  if (pid == 0) {
    close(fds[0]);
    child_main(fds[1], work, request);
  }
  close(fds[1]);
  const int fd = fds[0];

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(request.limits.time_limit_ms);
  Answer answer(kind, request.limits);
  std::optional<Failure> failure;
  static constexpr std::size_t BLOCK = 1 << 16;
  std::string buffer(BLOCK, '\0');
  for (;;) {
    if (request.stop && request.stop()) {
      failure = stopped(kind);
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      failure = timed_out(kind);
      break;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    if (ready < 0 && errno != EINTR) {
      failure = system_failure(kind, errno);
      break;
    }
    if (ready <= 0) continue;
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;  // the child closed its end: done or dead
    if (!answer.take(buffer.data(), static_cast<std::size_t>(n))) {
      failure = reader_failed(kind);
      break;
    }
  }
  close(fd);
  if (failure) {
    kill_and_reap(pid);
    return *failure;
  }
  if (!reap(pid) || !answer.complete()) return reader_failed(kind);
  return answer.result();
}

}  // namespace inv::media
