#include "platform/runtime/os/dos.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/runtime/os/paths.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"

extern char** environ;

namespace inv::rt {

namespace {

int from_errno(int e) {
  switch (e) {
    case ENOENT:
      return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
      return DOS_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
      return DOS_ACCESS_DENIED;
    case EXDEV:
      return DOS_NOT_SAME_DEVICE;
    case EEXIST:
    case ENOTEMPTY:
      return DOS_FILE_EXISTS;
    default:
      return DOS_ERRNO_BASE + e;
  }
}

struct Hooks {
  std::function<void()> before, after;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

int last_code = 0;

// Runs the after hook however the run ends.
struct ChildGuard {
  ChildGuard() {
    if (hooks().before) hooks().before();
  }
  ~ChildGuard() {
    if (hooks().after) hooks().after();
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;
};

// While a child runs, the keyboard's interrupt and quit belong to it alone.
struct IgnoreInterrupts {
  struct sigaction old_int{}, old_quit{};
  IgnoreInterrupts() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;
};

// A broken pipe is an error code of the write, not a signal.
struct IgnoreBrokenPipe {
  struct sigaction old{};
  IgnoreBrokenPipe() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
  }
  ~IgnoreBrokenPipe() { sigaction(SIGPIPE, &old, nullptr); }
  IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
  IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;
};

// Starts argv with the given file actions (may be null); 0 and the child's
// id, or the spawn error.
int spawn(const std::vector<std::string>& argv, pid_t& pid, const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with default signal handling and nothing blocked,
  // whatever this program ignores or blocks.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH, SIGXFSZ})
    sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int rc = posix_spawnp(&pid, args[0], actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc;
}

int exit_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return DOS_ERRNO_BASE + errno;
  }
  return exit_code(status);
}

int64_t now_ms() {
  struct timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Both ends of a pipe, closed on exec and when it goes.
struct Pipe {
  int fd[2] = {-1, -1};
  bool open() { return pipe2(fd, O_CLOEXEC) == 0; }
  void close_end(int i) {
    if (fd[i] >= 0) ::close(fd[i]);
    fd[i] = -1;
  }
  ~Pipe() {
    close_end(0);
    close_end(1);
  }
};

// Feeds the child and gathers its output until both are done, the child has
// ended, or the time is up; returns false when the time ran out.
bool exchange(pid_t pid, Pipe& in, Pipe& out, std::string_view input, int time_limit_ms, PipedRun& run,
              int& wait_status, bool& reaped) {
  constexpr int TICK_MS = 100;
  const int64_t deadline = now_ms() + time_limit_ms;
  fcntl(in.fd[1], F_SETFL, fcntl(in.fd[1], F_GETFL) | O_NONBLOCK);
  if (input.empty()) in.close_end(1);
  for (;;) {
    if (!reaped && waitpid(pid, &wait_status, WNOHANG) == pid) reaped = true;
    // Once the child has ended, what it left in the pipe is read and nothing
    // more is waited for: a program it started may hold the pipe open.
    if (reaped) in.close_end(1);
    struct pollfd fds[2] = {{in.fd[1], POLLOUT, 0}, {out.fd[0], POLLIN, 0}};
    if (in.fd[1] < 0 && out.fd[0] < 0) return true;
    const int64_t left = deadline - now_ms();
    if (left <= 0) return false;
    const int n = poll(fds, 2, static_cast<int>(std::min<int64_t>(left, TICK_MS)));
    if (n < 0 && errno != EINTR) return true;
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t w = ::write(in.fd[1], input.data(), input.size());
      if (w > 0) input.remove_prefix(static_cast<std::size_t>(w));
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) in.close_end(1);
    }
    if (fds[1].revents & (POLLIN | POLLERR | POLLHUP)) {
      char buf[4096];
      const ssize_t r = ::read(out.fd[0], buf, sizeof buf);
      if (r > 0) {
        const std::size_t room = PipedRun::MAX_OUTPUT - std::min(run.output.size(), PipedRun::MAX_OUTPUT);
        run.output.append(buf, std::min(room, static_cast<std::size_t>(r)));
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        out.close_end(0);
      }
    } else if (reaped && n == 0) {
      out.close_end(0);
    }
  }
}

}  // namespace

int dos_error(int errno_value) { return from_errno(errno_value); }

int remove_file(std::string_view name) {
  return ::unlink(dos_path(name).c_str()) == 0 ? 0 : from_errno(errno);
}

int rename_file(std::string_view from, std::string_view to) {
  const auto source = dos_path(from);
  auto target = dos_path(to);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(source, ec))) return DOS_FILE_NOT_FOUND;
  if (std::filesystem::equivalent(source, target, ec)) {
    // The same file under another spelling: only the letter case changes.
    const std::string written(to.substr(to.find_last_of("\\/") + 1));
    target = target.parent_path() / written;
    if (target == source) return 0;
  }
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return from_errno(errno);
  // A file system without no-replace renames.
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)) &&
      !std::filesystem::equivalent(source, target, ec))
    return DOS_FILE_EXISTS;
  return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : from_errno(errno);
}

std::string dos_error_text(int code) {
  switch (code) {
    case 0:
      return "No error";
    case DOS_FILE_NOT_FOUND:
      return "File not found";
    case DOS_PATH_NOT_FOUND:
      return "Path not found";
    case DOS_ACCESS_DENIED:
      return "Access denied";
    case DOS_NOT_SAME_DEVICE:
      return "Not same device";
    case DOS_FILE_EXISTS:
      return "File already exists";
    default:
      if (code > DOS_ERRNO_BASE) return std::strerror(code - DOS_ERRNO_BASE);
      return "Error " + std::to_string(code);
  }
}

int run_command(const std::vector<std::string>& argv, Loader loader) {
  const int not_started = loader == Loader::Small ? -1 : 127;
  if (argv.empty() || argv[0].empty()) return last_code = not_started;
  ChildGuard guard;
  IgnoreInterrupts quiet;
  pid_t pid = 0;
  if (spawn(argv, pid) != 0) return last_code = not_started;
  return last_code = wait_for(pid);
}

int last_exit_code() { return last_code; }

PipedRun run_with_input(const std::vector<std::string>& argv, std::string_view input, int time_limit_ms) {
  PipedRun run;
  run.status = last_code = 127;
  Pipe in, out;
  if (argv.empty() || argv[0].empty()) {
    run.start_error = ENOENT;
    return run;
  }
  if (!in.open() || !out.open()) {
    run.start_error = errno;
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], 2);
  IgnoreInterrupts quiet;
  IgnoreBrokenPipe no_sigpipe;
  pid_t pid = 0;
  const int rc = spawn(argv, pid, &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    run.start_error = rc;
    return run;
  }
  run.started = true;
  in.close_end(0);
  out.close_end(1);
  int status = 0;
  bool reaped = false;
  if (!exchange(pid, in, out, input, time_limit_ms, run, status, reaped) && !reaped) {
    run.timed_out = true;
    kill(pid, SIGTERM);
    for (int i = 0; i < 20 && !reaped; ++i) {
      usleep(50 * 1000);
      reaped = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!reaped) kill(pid, SIGKILL);
  }
  run.status = last_code = reaped ? exit_code(status) : wait_for(pid);
  return run;
}

void set_child_hooks(std::function<void()> before, std::function<void()> after) {
  hooks().before = std::move(before);
  hooks().after = std::move(after);
}

void cls() {
  Screen& s = screen();
  s.clear(make_attr(7, 0));
  s.place_cursor(1, 1);
  refresh();
}

}  // namespace inv::rt
