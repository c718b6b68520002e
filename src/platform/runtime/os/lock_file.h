#pragma once
// A lock file taken with flock(2): shared by many at once or held by one,
// and let go by the kernel when its holder ends, however it ends. The lock
// is on the file the path names when it is taken: a file its holder removed
// (remove()) is never a lock for one who opened it before.
#include <memory>
#include <string>

namespace inv::rt {

class LockFile {
 public:
  enum class Kind { Shared, Exclusive };
  // Takes the lock of path (the file made 0600 when missing), trying again
  // for up to wait_ms while another holds it the other way. nullptr with
  // error EWOULDBLOCK when it stayed held, or with the errno that stopped it.
  static std::unique_ptr<LockFile> take(const std::string& path, Kind kind, int wait_ms, int& error);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Removes the file while the lock is held (alone), so that nothing is left
  // of what it marked.
  void remove();

 private:
  LockFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace inv::rt
