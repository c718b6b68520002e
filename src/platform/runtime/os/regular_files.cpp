/*
 * Opens and reads regular files and puts into words why another kind of name is refused.
 * open_regular opens first and then checks the type on the descriptor, so the file checked is the
 * file used. read_regular builds on it and returns the reason as text, empty on success.
 */
#include "platform/runtime/os/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace inv::rt {

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

const char* not_a_file(const std::filesystem::path& path) {
  struct stat st{};
  // A name that stat cannot reach also gives null, so null alone does not prove that a regular
  // file is there.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  return kind_of(st.st_mode);
}

std::string RegularFile::why() const {
  // The kind comes before the errno: a folder opened for writing fails with EISDIR, yet is
  // reported as "it is a folder, not a file".
  if (other) return std::string("it is ") + other + ", not a file";
  if (fd < 0) return std::strerror(error);
  return {};
}

RegularFile open_regular(const std::filesystem::path& path, int flags) {
  RegularFile f;
  // Not blocking: a named pipe without a writer opens at once, and is then refused.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    f.error = errno == ENXIO ? EINVAL : errno;  // a pipe opened for writing without a reader
    f.other = not_a_file(path);
    return f;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    f.error = errno;
    ::close(fd);
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    f.other = kind_of(st.st_mode);
    ::close(fd);
    return f;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f.fd = fd;
  return f;
}

std::string read_regular(const std::filesystem::path& path, std::string& bytes, int* error) {
  const RegularFile f = open_regular(path, O_RDONLY);
  // Stays 0 when the open succeeded but the type was refused, so callers must test the returned
  // text, not this number alone.
  if (error) *error = f.error;
  if (f.fd < 0) return f.why();
  std::string all;
  char buf[65536];
  int failure = 0;
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    all.append(buf, static_cast<std::size_t>(n));
  }
  ::close(f.fd);
  if (error) *error = failure;
  if (failure) return std::strerror(failure);
  // Reached only after a complete read; on any failure the caller's bytes keep their old content.
  bytes = std::move(all);
  return {};
}

}  // namespace inv::rt
