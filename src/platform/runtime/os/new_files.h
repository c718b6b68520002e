#pragma once
// Files and folders the program makes in its working directory: readable by
// their owner only (files 0600, folders 0700, whatever the umask), and a file
// is never seen half written: it is written under a temporary name in its
// folder and renamed into place when it is whole.
#include <filesystem>
#include <string_view>

namespace inv::rt {

// Makes the folder and its missing parents. 0 or a DOS error code.
int make_private_folders(const std::filesystem::path& folder);

// Writes the file whole (its folders made as above), replacing one of the same
// name. On any failure nothing is left under either name. 0 or a DOS error code.
int write_private_file(const std::filesystem::path& path, std::string_view data);

}  // namespace inv::rt
