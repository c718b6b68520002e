#pragma once
// A file error that is not the end of the data (33) stops the program with
// the stop box: a busy, damaged or full file must never look like an empty
// page, wrong totals or a new record number of 1.
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

// True when the last operation reached the end (33) or the wanted record is
// not there (35); false when it read a record. Any other failure does not
// return: it shows the stop box with the error and ends the program.
bool ended(const rt::RecordFile& file);
// After a write that nothing else may refuse: any error stops the program
// the same way, but for another copy of the program writing when the user
// did not wait for it: a message says nothing was stored, and the program
// goes on.
void stop_on_error(const rt::RecordFile& file);

}  // namespace inv::engine
