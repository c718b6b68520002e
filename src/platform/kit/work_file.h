#pragma once
// The report work file: "ZUV" + 1000..9999 + ".TMP" in the working directory.
#include <string>

namespace inv::kit {

// Creates an empty work file whose name no file had before (exclusively, so
// nothing is ever overwritten) and returns its name; empty when every name
// is taken or the folder cannot be written.
std::string create_work_file();

}  // namespace inv::kit
