#pragma once
// The files a path names when it is added: the file itself, or the files of
// a folder (those in it, not in the folders inside it; hidden ones, whose
// names begin with ".", left out), in the order of their names.
#include <filesystem>
#include <string>
#include <vector>

namespace inv::attachments {

struct NamedFiles {
  std::vector<std::filesystem::path> files;
  std::string refusal;  // why nothing can be added; empty when files were found
};

NamedFiles files_named(const std::filesystem::path& path);

}  // namespace inv::attachments
