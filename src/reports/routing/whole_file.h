#pragma once
// Whole files read and written at once. A file is written under a temporary
// name beside it, flushed to the disk and then renamed into place, so a reader
// finds the old file or the whole new one, never a part.
#include <filesystem>
#include <string>
#include <string_view>

namespace inv::reports {

enum class Access {
  OwnerOnly,  // 0600
  Everyone,   // 0666 less the umask; a file that is replaced keeps its own
};
enum class Existing { Keep, Replace };

// 0, or the errno of the failure (EEXIST when an existing file was kept).
int write_whole_file(const std::filesystem::path& path, std::string_view bytes, Access access, Existing existing);
// 0 and the file's bytes, or the errno of the failure.
int read_whole_file(const std::filesystem::path& path, std::string& bytes);

}  // namespace inv::reports
