#pragma once
// Where a copy to a disk file goes: the name as typed in the copy form, made a
// Linux path, and the files no copy may replace.
#include <filesystem>
#include <string>
#include <string_view>

namespace inv::reports {

struct DiskTarget {
  std::string name;             // as typed, without the blanks around it
  std::filesystem::path path;   // where the copy is written
  bool pdf = false;             // the name ends in ".pdf" (in any letter case)
  std::string refusal;          // why no copy may go there; empty: it may
};

// The name is cut of the blanks around it; "\" separates folders like "/"; a
// leading "~/" is the home folder; a relative name is relative to the working
// directory. Refused: a folder, a device or named pipe, the file being copied (source), the report
// work file, and the program's own files (the DATA folder and everything in
// it, the record files, the help and ports files, the documents).
DiskTarget disk_target(std::string_view typed, const std::string& source);

// The same rule for a path already made (a relative one is taken from the
// working directory): empty when a file may be written there, else why not,
// naming it as `shown`. A backup of the working directory judges its FILE by it.
std::string own_file_refusal(const std::filesystem::path& path, const std::string& shown, const std::string& source);

}  // namespace inv::reports
