#pragma once
// The tag queue as the tag-queue reports read it.
#include <cstdint>
#include <vector>

#include "platform/runtime/records/record_file.h"

namespace inv::reports {

// The record pointers of the file's tagged records, in the order the table
// that tagged them showed them; records gone since are left out.
std::vector<int32_t> tagged_records(rt::RecordFile& file);

}  // namespace inv::reports
