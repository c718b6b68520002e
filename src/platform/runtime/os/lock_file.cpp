#include "platform/runtime/os/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace inv::rt {

namespace {

constexpr int STEP_MS = 20;

// The file the path names now is the one fd has open.
bool still_there(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<LockFile> LockFile::take(const std::string& path, Kind kind, int wait_ms, int& error) {
  const int op = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  for (int waited = 0;;) {
    // Close-on-exec: a program this one starts never holds it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock needs no write access: an existing lock file on read-only media
    // still says who uses it.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      return nullptr;
    }
    int rc;
    while ((rc = ::flock(fd, op)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
      // Removed by its holder meanwhile: the lock is on the new file.
      if (still_there(fd, path)) {
        error = 0;
        return std::unique_ptr<LockFile>(new LockFile(fd, path));
      }
      ::close(fd);
      continue;
    }
    error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK || waited >= wait_ms) return nullptr;
    ::usleep(STEP_MS * 1000);
    waited += STEP_MS;
  }
}

// Closing lets go of it.
LockFile::~LockFile() { ::close(fd_); }

void LockFile::remove() {
  if (still_there(fd_, path_)) ::unlink(path_.c_str());
}

}  // namespace inv::rt
