/*
 * Supplies bytes to a reader through one interface, from an open file descriptor or from a string
 * held in memory. Opening never throws for a bad path: the failure is stored, and read then gives
 * 0. Since 0 also means the end, a caller has to look at error() to tell the two apart.
 */
#include "import/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace inv::importing {

namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::string& path) : path_(path) {
    // O_CLOEXEC keeps the descriptor from passing to a program started by exec.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      fail("cannot open");
      return;
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the answer concerns the same file
    // that read will use.
    if (::fstat(fd_, &st) != 0) {
      fail("cannot read");
    } else if (!S_ISREG(st.st_mode)) {
      error_ = path_ + " is not a file";
    }
  }
  ~FileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t read(char* buf, std::size_t n) override {
    if (!error_.empty()) return 0;
    for (;;) {
      ssize_t got = ::read(fd_, buf, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      // A signal may interrupt the call before data arrives; that is no failure, so the read is
      // tried again.
      if (errno != EINTR) {
        fail("cannot read");
        return 0;
      }
    }
  }
  const std::string& error() const override { return error_; }

 private:
  // Reads errno, so it has to follow the failed call directly.
  void fail(const char* what) { error_ = std::string(what) + " " + path_ + ": " + std::strerror(errno); }

  std::string path_;
  int fd_ = -1;
  std::string error_;
};

class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  std::size_t read(char* buf, std::size_t n) override {
    // at_ never passes the size, so the subtraction cannot wrap; once they are equal, k is 0 and
    // signals the end.
    std::size_t k = std::min(n, text_.size() - at_);
    std::memcpy(buf, text_.data() + at_, k);
    at_ += k;
    return k;
  }
  const std::string& error() const override { return error_; }

 private:
  std::string text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<ByteSource> file_source(const std::string& path) { return std::make_unique<FileSource>(path); }
std::unique_ptr<ByteSource> text_source(std::string text) { return std::make_unique<TextSource>(std::move(text)); }

}  // namespace inv::importing
