#pragma once
// The program's version, as --version and the main window show it.
#include <string_view>

namespace inv::shell {

inline constexpr std::string_view VERSION = "1.0";

}  // namespace inv::shell
