#pragma once
// A file written under a temporary name beside it, flushed to the disk and
// renamed into place only when it is whole, so a reader finds the old file or
// the whole new one, never a part, and a copy that fails or is stopped leaves
// nothing. A new file is readable by its owner only (0600); a file that is
// replaced keeps its own permissions. A link is written through: the file it
// names is replaced, the link stays.
#include <filesystem>
#include <string_view>

namespace inv::reports {

class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& path);
  // Removes the temporary file unless it was put in place.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The errno of the first failure, 0 while all is well.
  int error() const { return error_; }
  // The temporary file, for writers of their own (-1 after a failure to make it).
  int fd() const { return fd_; }
  bool write(std::string_view bytes);
  // Flushes it and gives it its name, replacing a file of that name or (when
  // replace is false) failing with EEXIST. 0 or the errno.
  int commit(bool replace);

 private:
  std::filesystem::path path_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace inv::reports
