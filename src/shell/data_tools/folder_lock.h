#pragma once
// The lock file that tells who has a working directory open: inv.lock in
// the folder, locked with flock(2). Every running copy of the program (and
// its safety copy, and the subcommands that read the folder) holds it
// shared; a restore holds it alone, and refuses while anyone else holds it.
// The kernel lets go of the lock when a process ends, however it ends, so a
// crash never leaves the folder locked.
#include <filesystem>
#include <functional>
#include <string>

#include "data/folder_names.h"

namespace inv::shell {

using data::LOCK_FILE;

class FolderLock {
 public:
  enum class Kind { Shared, Exclusive };
  FolderLock() = default;
  // Takes the lock of the working directory root at once, or not at all.
  FolderLock(const std::filesystem::path& root, Kind kind);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Why it is not held: someone else holds it (busy) or the file cannot be made.
  bool busy() const { return busy_; }
  const std::string& error() const { return error_; }
  // Not held because the folder is on read-only media and has no lock file.
  bool read_only_folder() const { return read_only_folder_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  bool read_only_folder_ = false;
  std::string error_;
};

// The shared lock of the working directory for a subcommand that reads it:
// empty, or why it cannot be had (a restore is under way). A folder on
// read-only media without a lock file needs none.
std::string lock_for_reading(FolderLock& lock);

// The program's shared lock; while a restore holds the folder, it waits up
// to wait_ms for it to end, and no longer once give_up answers true (the
// terminal went away).
FolderLock lock_for_program(const std::filesystem::path& root, int wait_ms, const std::function<bool()>& give_up);

}  // namespace inv::shell
