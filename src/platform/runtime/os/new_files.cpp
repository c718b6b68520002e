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
  if (int e = make_private_folders(folder.parent_path()); e != 0) return e;
  if (::mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST ? 0 : dos_error(errno);
  // The umask may have taken bits away.
  ::chmod(folder.c_str(), 0700);
  return 0;
}

int write_private_file(const std::filesystem::path& path, std::string_view data) {
  if (int e = make_private_folders(path.parent_path()); e != 0) return e;
  std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return dos_error(errno);
  int error = 0;
  if (::fchmod(fd, 0600) != 0) error = errno;
  for (std::size_t done = 0; error == 0 && done < data.size();) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // On the disk before it takes the name, so that even a power cut leaves it whole or absent.
  if (error == 0 && ::fdatasync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return dos_error(error);
  }
  return 0;
}

}  // namespace inv::rt
