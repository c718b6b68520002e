/*
 * Writes a file so that it appears complete or not at all, and reads one in full; both return 0 or
 * an errno. The new content goes to a temporary file in the target's own folder, since a rename
 * cannot cross file systems. Mode, content and flush come before the rename, and the first error
 * skips what is left except closing and removing the temporary file.
 */
#include "reports/routing/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace inv::reports {

namespace {

// A write may take only part: if 4 of 10 bytes go out, the loop offers the other 6.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The mask can be read only by setting it, so it is put back at once.
mode_t umask_now() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

}  // namespace

int write_whole_file(const std::filesystem::path& name, std::string_view bytes, Access access, Existing existing) {
  // A link is written through: the file it names is replaced, the link stays.
  std::error_code ec;
  const std::filesystem::path path =
      std::filesystem::is_symlink(name, ec) && std::filesystem::exists(name, ec) ? std::filesystem::canonical(name, ec)
                                                                                : name;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat old{};
  // mkostemp creates the file as 0600 and fchmod ignores the umask, so the mask is applied here:
  // 022 gives 0644.
  mode_t mode = access == Access::OwnerOnly ? 0600 : 0666 & ~umask_now();
  if (access == Access::Everyone && ::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (!error) error = write_all(fd, bytes);
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) {
    if (existing == Existing::Replace) {
      if (::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    } else if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
      error = errno;
      // A file system without no-replace renames: a hard link never replaces either.
      if (error == EINVAL || error == ENOSYS) error = ::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
      ::unlink(temp.c_str());  // the file not renamed, or the link's second name
      return error;
    }
  }
  if (error) ::unlink(temp.c_str());
  return error;
}

// On failure the caller's bytes stay as they were. A directory can be opened for reading, hence
// the separate check for it.
int read_whole_file(const std::filesystem::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st{};
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  std::string all;
  char buf[65536];
  while (!error) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    all.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!error) bytes = std::move(all);
  return error;
}

}  // namespace inv::reports
