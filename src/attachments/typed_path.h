#pragma once
// A path typed on the screen made a path of the file system: the blanks
// around it cut, "\" read as "/", a leading "~" the home folder; its UTF-8
// is the file system's. A relative path is taken from the working directory.
#include <filesystem>
#include <string>
#include <string_view>

namespace inv::attachments {

std::filesystem::path typed_path(std::string_view typed);

// How a path is shown in a field: the home folder as "~".
std::string shown_path(const std::filesystem::path& path);

}  // namespace inv::attachments
