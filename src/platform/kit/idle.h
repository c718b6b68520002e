#pragma once
// The idle display: what the kit shows while the program waits for a key.
#include <string>

namespace inv::kit {

// The form message line (30 characters at row 22, column 51) while the help
// label is "DididForm"; date, time and free memory on row 1.
void ZUV_IDLE();
std::string& message_line();

}  // namespace inv::kit
