/*
 * Collects the bytes in a temporary file and moves it to the final name in commit. The first errno
 * is kept in error_: write then does nothing more and commit returns it without renaming. The
 * destructor unlinks whatever temp_ still names, so clearing temp_ is what marks the file as in
 * place.
 */
#include "reports/routing/replacing_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace inv::reports {

namespace fs = std::filesystem;

ReplacingFile::ReplacingFile(const fs::path& name) {
  std::error_code ec;
  path_ = fs::is_symlink(name, ec) && fs::exists(name, ec) ? fs::canonical(name, ec) : name;
  const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  // In the same folder because a rename cannot cross file systems.
  temp_ = (folder / ("." + path_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    temp_.clear();
    return;
  }
  struct stat old{};
  const mode_t mode = ::stat(path_.c_str(), &old) == 0 ? old.st_mode & 07777 : 0600;
  if (::fchmod(fd_, mode) != 0) error_ = errno;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool ReplacingFile::write(std::string_view bytes) {
  while (!error_ && !bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    // A write may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return !error_;
}

int ReplacingFile::commit(bool replace) {
  // Flushed before the rename, so that the name is not given to a file whose bytes are not yet on
  // the disk.
  if (!error_ && ::fsync(fd_) != 0) error_ = errno;
  if (::close(fd_) != 0 && !error_) error_ = errno;
  fd_ = -1;
  if (error_) return error_;
  if (replace) {
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return error_ = errno;
  } else if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
    error_ = errno;
    // A file system without no-replace renames: a hard link never replaces either.
    if (error_ == EINVAL || error_ == ENOSYS) error_ = ::link(temp_.c_str(), path_.c_str()) == 0 ? 0 : errno;
    return error_;  // the temporary name goes with the object
  }
  temp_.clear();
  return 0;
}

}  // namespace inv::reports
