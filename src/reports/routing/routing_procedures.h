#pragma once
// The procedures behind the destination menu. Each acts on the output file
// and the routing settings X_P kept for the run.
#include <optional>
#include <string>

#include "reports/routing/disk_target.h"

namespace inv::reports {

// The output file: the report work-file name without its trailing blanks.
std::string output_file();

void SAA2SCRN();  // the built-in viewer
void SAA_PJ();    // the print-job form; OK prints
bool SAAPRINT();  // every copy to the selected port; false after a message
void SAA_CJ();    // the copy form; OK copies
// A copy into the file named in X_P.FILENAME: where it went; none after a beep or a message.
std::optional<DiskTarget> SAACOPY();

}  // namespace inv::reports
