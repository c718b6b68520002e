#pragma once
// The text of a work file or document as the routes take it: UTF-8, printer
// control codes as their bytes. A command and a disk file get it as it is, a
// PDF draws it, a device gets it in its code page.
#include <string>
#include <string_view>

namespace inv::reports {

// A block of the file as UTF-8. Blocks may be cut anywhere: each converts
// on its own.
std::string report_utf8(std::string_view block);

// The code page a device port prints in when ports.txt names none.
constexpr const char* DEFAULT_DEVICE_ENCODING = "cp437";
// True when a device in that code page takes the file's bytes as they are.
bool takes_file_bytes(std::string_view encoding);

}  // namespace inv::reports
