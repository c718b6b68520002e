#pragma once
// A path typed on the screen made a path of the file system: the blanks
// around it cut, "\" read as "/", a leading "~" the home folder, code page
// 437 text in the file system's UTF-8; a relative path is taken from the
// working directory.
#include <filesystem>
#include <string>
#include <string_view>

namespace inv::attachments {

std::filesystem::path typed_path(std::string_view typed);

// How a path is shown in a field: the home folder as "~", in code page 437.
std::string shown_path(const std::filesystem::path& path);

}  // namespace inv::attachments
