/*
 * Deletes and renames files by DOS name and clears the screen. Names go through dos_path first, so
 * the system calls get the spelling found on disk. Their errno values pass through from_errno, and
 * dos_error_text turns the resulting codes into words.
 */
#include "platform/runtime/os/dos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/runtime/os/paths.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/screen.h"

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
      // ENOSPC, 28 on Linux, has no case above and becomes 1000 + 28 = 1028; dos_error_text takes
      // the 1000 off again for strerror.
      return DOS_ERRNO_BASE + e;
  }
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
  // Looks at a link itself, not at what it points to, so a dangling link can still be renamed.
  if (!std::filesystem::exists(std::filesystem::symlink_status(source, ec))) return DOS_FILE_NOT_FOUND;
  if (std::filesystem::equivalent(source, target, ec)) {
    // The same file under another spelling: only the letter case changes.
    const std::string written(to.substr(to.find_last_of("\\/") + 1));
    // dos_path gave the target the spelling already on disk, so the new one comes from the caller:
    // with inv.dat there, a rename to INV.DAT has the same path twice until this line.
    target = target.parent_path() / written;
    if (target == source) return 0;
  }
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors lead on to the plain rename; an existing target gives EEXIST, hence
  // DOS_FILE_EXISTS.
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

void cls() {
  Screen& s = screen();
  s.clear(make_attr(7, 0));
  s.place_cursor(1, 1);
  refresh();
}

}  // namespace inv::rt
