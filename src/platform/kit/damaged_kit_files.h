#pragma once
// The kit's own files in the working directory (the help pages DAD_HELP.dat,
// the colour sets LDycm.dat, the help window text ZUL.HLP) are made again
// from the program's copy when they are missing. One that is there but
// cannot be used (damaged, not a database of the program's, a folder or
// some other thing in its place) is moved aside first under a dated name,
// NAME.damaged-YYYYMMDD-HHMMSS, so that nothing of it is lost and the
// program starts with its own copy.
#include <string>
#include <vector>

namespace inv::kit {

// Moves every such file aside; one line for each, saying what was done.
std::vector<std::string> set_aside_damaged_kit_files();

}  // namespace inv::kit
