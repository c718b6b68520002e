#pragma once
// inv --dir FOLDER with the arguments of a subcommand, run as the command
// line runs it, for the tests of the data tools.
#include <filesystem>
#include <string>
#include <vector>

namespace inv::test {

// Its exit status; the working directory is `home` again after, and what
// it wrote (standard output, then errors) is in said when given.
int run_inv(const std::filesystem::path& folder, const std::vector<std::string>& args,
            const std::filesystem::path& home, std::string* said = nullptr);

}  // namespace inv::test
