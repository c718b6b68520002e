#pragma once
// Whether the find index of every set's database in a working directory
// holds each record as it stands (read only: nothing is changed).
#include <filesystem>
#include <string>
#include <vector>

namespace inv::test {

std::vector<std::string> check_find_index(const std::filesystem::path& dir);

}  // namespace inv::test
