/*
 * Reads a file with pread at an offset the object keeps itself, so seek only sets a number and the
 * next read starts there. A failed open or read leaves its message in problem_, and from then on
 * next gives nothing, even after a seek.
 */
#include "reports/routing/output_blocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/os/paths.h"
#include "platform/runtime/os/regular_files.h"

namespace inv::reports {

OutputBlocks::OutputBlocks(const std::string& name) : name_(name) {
  const rt::RegularFile f = rt::open_regular(rt::dos_path(name), O_RDONLY);
  if (f.fd < 0) {
    problem_ = "The file " + name + " cannot be read: " + f.why() + ".";
    return;
  }
  fd_ = f.fd;
  struct stat st{};
  if (::fstat(fd_, &st) == 0) size_ = static_cast<uint64_t>(st.st_size);
  block_.resize(BLOCK);
}

OutputBlocks::~OutputBlocks() {
  if (fd_ >= 0) ::close(fd_);
}

std::string_view OutputBlocks::next() {
  if (fd_ < 0 || !problem_.empty()) return {};
  for (;;) {
    const ssize_t n = ::pread(fd_, block_.data(), block_.size(), static_cast<off_t>(done_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem_ = "The file " + name_ + " cannot be read: " + std::strerror(errno) + ".";
      return {};
    }
    done_ += static_cast<uint64_t>(n);
    // The view points into block_, so it holds only until next is called again.
    return {block_.data(), static_cast<std::size_t>(n)};
  }
}

void OutputBlocks::seek(uint64_t offset) { done_ = offset; }

}  // namespace inv::reports
