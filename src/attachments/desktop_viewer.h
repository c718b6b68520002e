#pragma once
// An attached file opened with the desktop's own viewer: copied into a
// private folder of this run (readable by its owner only, removed when the
// program ends) and handed to xdg-open from an argument vector. A file that
// could run as a program (an executable, a script, a launcher) is never
// handed over, only saved.
#include <string>

#include "data/records/attach.h"

namespace inv::attachments {

// Empty once the viewer was started, else why not, for the screen.
std::string open_with_desktop(const data::AttachRecord& link);

}  // namespace inv::attachments
