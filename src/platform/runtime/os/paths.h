#pragma once
// DOS file names on a Linux file system. The program names its files as DOS
// did ("DATA\INV00001", "Data\invcfg.dat"): '\' or '/' separate folders and
// letter case does not matter, so DATA, Data and data are one folder.
#include <filesystem>
#include <string_view>

namespace inv::rt {

// The path of a DOS name, relative to the working directory (from the root
// when the name begins with a separator). Each component is matched without
// regard to case against what exists; a component that does not exist is
// used as written.
std::filesystem::path dos_path(std::string_view name);

// True when the name's last component has an extension ("FIL.dat").
bool has_extension(std::string_view name);

}  // namespace inv::rt
