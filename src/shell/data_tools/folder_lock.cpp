#include "shell/data_tools/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace inv::shell {

FolderLock::FolderLock(const std::filesystem::path& root, Kind kind) {
  std::filesystem::path path = root / LOCK_FILE;
  // Close-on-exec: programs the copy starts (a print command) never hold it;
  // a forked child (the safety copy) shares it until it ends.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // On read-only media (or in a folder this user may not write) an existing
  // lock file is still locked (flock needs no write access); where there is
  // none, no copy of the program can have the folder open, as it makes one.
  if (fd < 0 && (errno == EROFS || errno == EACCES) && kind == Kind::Shared) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    read_only_folder_ = fd < 0 && errno == ENOENT;
  }
  if (fd < 0) {
    error_ = path.string() + ": " + std::strerror(errno);
    return;
  }
  int op = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  int rc;
  while ((rc = ::flock(fd, op)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    busy_ = errno == EWOULDBLOCK;
    error_ = busy_ ? root.string() + " is in use" : path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

// Closing lets go of it; never flock(LOCK_UN), which would let go for a
// forked child that shares the descriptor too.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), busy_(other.busy_), read_only_folder_(other.read_only_folder_), error_(std::move(other.error_)) {
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    busy_ = other.busy_;
    read_only_folder_ = other.read_only_folder_;
    error_ = std::move(other.error_);
    other.fd_ = -1;
  }
  return *this;
}

std::string lock_for_reading(FolderLock& lock) {
  lock = FolderLock(".", FolderLock::Kind::Shared);
  if (lock.held() || lock.read_only_folder()) return {};
  return lock.busy() ? "a restore is under way in this folder; try again when it has ended" : lock.error();
}

FolderLock lock_for_program(const std::filesystem::path& root, int wait_ms, const std::function<bool()>& give_up) {
  constexpr int STEP_MS = 100;
  for (int waited = 0;; waited += STEP_MS) {
    FolderLock lock(root, FolderLock::Kind::Shared);
    if (lock.held() || !lock.busy() || waited >= wait_ms || (give_up && give_up())) return lock;
    ::usleep(STEP_MS * 1000);
  }
}

}  // namespace inv::shell
