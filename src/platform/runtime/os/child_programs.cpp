#include "platform/runtime/os/child_programs.h"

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

extern char** environ;

namespace inv::rt {

namespace {

ChildHooks& hooks() {
  static ChildHooks h;
  return h;
}

int last_code = 0;

int64_t now_ms() {
  struct timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void sleep_ms(int ms) {
  struct timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

int exit_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

// Runs the after hook however the run ends.
struct HookGuard {
  HookGuard() {
    if (hooks().before) hooks().before();
  }
  ~HookGuard() {
    if (hooks().after) hooks().after();
  }
  HookGuard(const HookGuard&) = delete;
  HookGuard& operator=(const HookGuard&) = delete;
};

// One signal ignored for a scope.
class Ignored {
 public:
  explicit Ignored(int sig) : sig_(sig) {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(sig_, &ignore, &old_);
  }
  ~Ignored() { sigaction(sig_, &old_, nullptr); }
  Ignored(const Ignored&) = delete;
  Ignored& operator=(const Ignored&) = delete;

 private:
  int sig_;
  struct sigaction old_{};
};

// Starts argv with the given file actions (may be null), in a process group
// of its own when asked; 0 and the child's id, or the spawn error.
int spawn(const std::vector<std::string>& argv, pid_t& pid, const posix_spawn_file_actions_t* actions,
          bool own_group) {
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
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (own_group) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  const int rc = posix_spawnp(&pid, args[0], actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc;
}

// A started child, ended and reaped when it goes, however the caller leaves.
class Child {
 public:
  Child(pid_t pid, bool own_group) : pid_(pid), own_group_(own_group) {}
  ~Child() {
    if (!reaped_) end();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // True once it has ended (its status then kept).
  bool ended() {
    while (!reaped_) {
      const pid_t r = waitpid(pid_, &status_, WNOHANG);
      if (r == pid_) reaped_ = true;
      if (r == 0 || (r < 0 && errno != EINTR)) break;
    }
    return reaped_;
  }
  // SIGTERM, and SIGKILL after the grace; waits until it has gone.
  void end() {
    signal_it(SIGTERM);
    for (int waited = 0; waited < CHILD_GRACE_MS && !ended(); waited += 20) sleep_ms(20);
    if (ended()) return;
    signal_it(SIGKILL);
    while (!reaped_ && waitpid(pid_, &status_, 0) != pid_ && errno == EINTR) {
    }
    reaped_ = true;
  }
  int status() const { return exit_code(status_); }

 private:
  // The whole group: what a wrapper started goes with it.
  void signal_it(int sig) const {
    if (own_group_ && kill(-pid_, sig) == 0) return;
    kill(pid_, sig);
  }

  pid_t pid_;
  bool own_group_;
  bool reaped_ = false;
  int status_ = 0;
};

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

// Feeds the child and gathers its output until both are done and it has
// ended, the watch asks to end it or it stalls (it is then ended).
void exchange(Child& child, Pipe& in, Pipe& out, const ChildFeed& feed, PipedRun& run) {
  fcntl(in.fd[1], F_SETFL, fcntl(in.fd[1], F_GETFL) | O_NONBLOCK);
  std::string_view pending;  // the rest of the block being written
  int64_t active = now_ms(), watched = active;
  int reap_wait_ms = 1;  // once both pipes are closed: soon, then less often
  for (;;) {
    const bool ended = child.ended();
    // Once the child has ended, what it left in the pipe is read and nothing
    // more is waited for: a program it started may hold the pipe open.
    if (ended) in.close_end(1);
    if (ended && in.fd[1] < 0 && out.fd[0] < 0) return;
    const int64_t now = now_ms();
    if (!ended && now - active >= feed.stall_limit_ms) {
      run.stalled = true;
      child.end();
      return;
    }
    if (!ended && now - watched >= CHILD_WATCH_MS) {
      watched = now;
      if (feed.stop && feed.stop()) {
        run.stopped = true;
        child.end();
        return;
      }
    }
    int64_t wait = std::min<int64_t>(CHILD_WATCH_MS - (now - watched), feed.stall_limit_ms - (now - active));
    if (in.fd[1] < 0 && out.fd[0] < 0) {
      wait = std::min<int64_t>(wait, reap_wait_ms);
      reap_wait_ms = std::min(reap_wait_ms * 2, CHILD_WATCH_MS);
    }
    struct pollfd fds[2] = {{in.fd[1], POLLOUT, 0}, {out.fd[0], POLLIN, 0}};
    const int n = poll(fds, 2, static_cast<int>(std::max<int64_t>(wait, 1)));
    if (n < 0 && errno != EINTR) return;
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
      if (pending.empty() && feed.next_block) pending = feed.next_block();
      if (pending.empty()) {
        in.close_end(1);
      } else {
        const ssize_t w = ::write(in.fd[1], pending.data(), pending.size());
        if (w > 0) {
          pending.remove_prefix(static_cast<std::size_t>(w));
          active = now_ms();
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          in.close_end(1);  // the child takes no more: its status tells why
        }
      }
    }
    if (fds[1].revents & (POLLIN | POLLERR | POLLHUP)) {
      char buf[4096];
      const ssize_t r = ::read(out.fd[0], buf, sizeof buf);
      if (r > 0) {
        const std::size_t room = PipedRun::MAX_OUTPUT - std::min(run.output.size(), PipedRun::MAX_OUTPUT);
        run.output.append(buf, std::min(room, static_cast<std::size_t>(r)));
        active = now_ms();
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        out.close_end(0);
      }
    } else if (ended && n == 0) {
      out.close_end(0);
    }
  }
}

}  // namespace

int run_command(const std::vector<std::string>& argv, Loader loader) {
  const int not_started = loader == Loader::Small ? -1 : 127;
  if (argv.empty() || argv[0].empty()) return last_code = not_started;
  HookGuard guard;
  // While the child has the terminal, the keyboard's interrupt and quit are its own.
  Ignored no_interrupt(SIGINT), no_quit(SIGQUIT);
  pid_t pid = 0;
  if (spawn(argv, pid, nullptr, false) != 0) return last_code = not_started;
  Child child(pid, false);
  for (int wait_ms = 1; !child.ended(); wait_ms = std::min(wait_ms * 2, 20)) {
    if (hooks().ending && hooks().ending()) {
      child.end();
      break;
    }
    sleep_ms(wait_ms);
  }
  return last_code = child.status();
}

int last_exit_code() { return last_code; }

PipedRun run_with_input(const std::vector<std::string>& argv, const ChildFeed& feed) {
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
  // A broken pipe is an error code of the write, not a signal.
  Ignored no_sigpipe(SIGPIPE);
  pid_t pid = 0;
  const int rc = spawn(argv, pid, &actions, true);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    run.start_error = rc;
    return run;
  }
  run.started = true;
  in.close_end(0);
  out.close_end(1);
  Child child(pid, true);
  exchange(child, in, out, feed, run);
  if (!child.ended()) child.end();
  run.status = last_code = child.status();
  return run;
}

void set_child_hooks(ChildHooks h) { hooks() = std::move(h); }

}  // namespace inv::rt
