#pragma once
// The text of a work file or document as the routes take it: UTF-8, printer
// control codes as their bytes. A command and a disk file get it as it is, a
// PDF draws it, a device gets it in its code page.
#include <string_view>

namespace inv::reports {

// True when a device in that code page takes the file's bytes as they are
// (UTF-8, by any of its names).
bool takes_file_bytes(std::string_view encoding);

}  // namespace inv::reports
