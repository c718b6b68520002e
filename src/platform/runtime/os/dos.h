#pragma once
// DOS services: deleting and renaming files, "cls" (other programs: child_programs.h).
// File names are DOS names (see paths.h).
#include <string>
#include <string_view>

namespace inv::rt {

// DOS error codes; a failure without a DOS code is DOS_ERRNO_BASE + errno.
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_NOT_SAME_DEVICE = 17;
constexpr int DOS_FILE_EXISTS = 80;
constexpr int DOS_ERRNO_BASE = 1000;

// 0 or an error code. A rename never replaces an existing file.
int remove_file(std::string_view name);
int rename_file(std::string_view from, std::string_view to);
std::string dos_error_text(int code);
// The error code of an errno value.
int dos_error(int errno_value);

// Clears the screen (white on black, cursor home) and shows it.
void cls();

}  // namespace inv::rt
