#include "platform/runtime/dos/dos.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/runtime/dos/paths.h"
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
      // The offset keeps these apart from the DOS codes: ENOSPC (28 on Linux) becomes 1028, and
      // dos_error_text subtracts the base again to find its message.
      return DOS_ERRNO_BASE + e;
  }
}

struct Hooks {
  std::function<void()> before, after;
};

// Built on first use, so hooks can be set even while other files' globals are still being
// initialised.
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

// Starts argv; 0 and the child's id, or the spawn error.
int spawn(const std::vector<std::string>& argv, pid_t& pid) {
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
  const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return DOS_ERRNO_BASE + errno;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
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
  // symlink_status looks at the link itself, so a link whose target is gone can still be renamed.
  if (!std::filesystem::exists(std::filesystem::symlink_status(source, ec))) return DOS_FILE_NOT_FOUND;
  if (std::filesystem::equivalent(source, target, ec)) {
    // The same file under another spelling: only the letter case changes.
    const std::string written(to.substr(to.find_last_of("\\/") + 1));
    // dos_path turned the new name into the spelling already on disk. Renaming data.txt to
    // DATA.TXT would thus give target equal to source, so the last part is put back as the caller
    // wrote it.
    target = target.parent_path() / written;
    if (target == source) return 0;
  }
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean that the flag is not supported; any other is the real outcome of
  // the rename.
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
  // Guards are undone in reverse order: signal handling is restored first, then the after hook
  // runs.
  ChildGuard guard;
  IgnoreInterrupts quiet;
  pid_t pid = 0;
  if (spawn(argv, pid) != 0) return last_code = not_started;
  return last_code = wait_for(pid);
}

int last_exit_code() { return last_code; }

// Only run_command calls these hooks; run_with_input does not.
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
