#pragma once
// The report work file: "ZUV" + 1000..9999 + ".TMP" in the working directory.
#include <string>

namespace inv::kit {

// The work file this program holds, empty, under the name in
// report_work_file(): the one it holds already (the same file, not merely
// the same name), else one created exclusively, under the global name while
// no file has it, under a new name otherwise. Empty when none can be made.
std::string claim_work_file();
// Deletes the work file this program holds; a file that has taken its name
// since (another copy's) is left alone.
void release_work_file();

}  // namespace inv::kit
