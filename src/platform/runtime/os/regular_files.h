#pragma once
// Files the program reads as plain files (its configuration, report work
// files, documents) are opened without blocking and refused when the name is
// something else: a named pipe would hold the program in open() or read()
// for ever, a device would feed it without end, a folder has no text.
#include <filesystem>
#include <string>

namespace inv::rt {

struct RegularFile {
  int fd = -1;                   // open, blocking again; -1 when refused or not opened
  int error = 0;                 // errno of a failed open
  const char* other = nullptr;   // what the name is instead of a file ("a folder", ...)
  // Why it cannot be used, to follow "NAME cannot be read: "; empty when open.
  std::string why() const;
};

// What the name is when it is something other than a regular file ("a
// folder", "a named pipe (FIFO)", "a device", "a socket"), following links;
// null for a regular file and for a name that does not exist.
const char* not_a_file(const std::filesystem::path& path);

// Opens path with flags (O_RDONLY, ...; close-on-exec is added). The caller
// closes fd.
RegularFile open_regular(const std::filesystem::path& path, int flags);

// The whole of a small regular file (a configuration file): empty and the
// bytes, or why it cannot be read as above; the errno, if any, in error.
std::string read_regular(const std::filesystem::path& path, std::string& bytes, int* error = nullptr);

}  // namespace inv::rt
