#pragma once
// "Save as": a copy of an attached file written where the user says, whole
// or not at all (a temporary name renamed when whole). A folder gets the
// file under its own name; a file of that name is replaced only after a
// question; the program's own files, folders, devices and pipes are refused.
#include "data/records/attach.h"

namespace inv::attachments {

void save_as(const data::AttachRecord& link);

// The copy written to the path as typed, without questions: empty, or why
// not (what the screen says).
std::string save_copy(const data::AttachRecord& link, const std::string& typed, bool replace);

}  // namespace inv::attachments
