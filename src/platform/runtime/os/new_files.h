#pragma once
// Files and folders the program makes in its working directory: readable by
// their owner only (files 0600, folders 0700, whatever the umask), and a file
// is never seen half written: it is written under a temporary name in its
// folder and renamed into place when it is whole.
#include <filesystem>
#include <string>
#include <string_view>

namespace inv::rt {

// Makes the folder and its missing parents. 0 or a DOS error code.
int make_private_folders(const std::filesystem::path& folder);

// A file written in pieces under a temporary name in its folder (made as
// above), and given its name by commit() when whole, replacing one of the
// same name. Without a commit, or on any failure, nothing is left under
// either name.
class PrivateFile {
 public:
  explicit PrivateFile(const std::filesystem::path& path);
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  void write(std::string_view data);
  // 0 or a DOS error code: the first failure of the file's making or writing.
  int commit();
  int error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;  // a DOS error code
};

// Writes the file whole, as PrivateFile does. 0 or a DOS error code.
int write_private_file(const std::filesystem::path& path, std::string_view data);

}  // namespace inv::rt
