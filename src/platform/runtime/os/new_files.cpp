/*
 * Makes owner-only folders and writes files that appear under their name only when complete. The
 * constructor makes the folders and opens a temporary file, write() appends to it, and commit()
 * syncs, closes and renames it. The first failure stays in error_ and turns later steps into
 * no-ops, so a caller may check just the result of commit().
 */
#include "platform/runtime/os/new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/runtime/os/dos.h"

namespace inv::rt {

int make_private_folders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return 0;
  // Parents come first: for "a/b" the calls go down to "a" and then to the empty path, which ends
  // the recursion.
  if (int e = make_private_folders(folder.parent_path()); e != 0) return e;
  // EEXIST means that the name appeared after the check above, for instance made by another copy
  // of the program.
  if (::mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST ? 0 : dos_error(errno);
  // The umask may have taken bits away.
  ::chmod(folder.c_str(), 0700);
  return 0;
}

PrivateFile::PrivateFile(const std::filesystem::path& path) : path_(path) {
  if ((error_ = make_private_folders(path.parent_path())) != 0) return;
  std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  // In the target's own folder, so that the rename stays within one file system; mkstemp fills in
  // the six X's in place.
  temporary_ = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    error_ = dos_error(errno);
    return;
  }
  if (::fchmod(fd_, 0600) != 0) error_ = dos_error(errno);
}

PrivateFile::~PrivateFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

void PrivateFile::write(std::string_view data) {
  for (std::size_t done = 0; error_ == 0 && done < data.size();) {
    ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      error_ = dos_error(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
}

int PrivateFile::commit() {
  if (fd_ < 0) return error_;
  // On the disk before it takes the name, so that even a power cut leaves it whole or absent.
  if (error_ == 0 && ::fdatasync(fd_) != 0) error_ = dos_error(errno);
  if (::close(fd_) != 0 && error_ == 0) error_ = dos_error(errno);
  // Tells the destructor that there is nothing left to close or unlink.
  fd_ = -1;
  if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = dos_error(errno);
  if (error_ != 0) ::unlink(temporary_.c_str());
  return error_;
}

int write_private_file(const std::filesystem::path& path, std::string_view data) {
  PrivateFile file(path);
  file.write(data);
  return file.commit();
}

}  // namespace inv::rt
