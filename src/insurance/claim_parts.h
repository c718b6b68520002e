#pragma once
// What the claim screens and the batch processes share.
#include <cstdint>

namespace inv::insurance {

// The claim line in the ITE buffer (read last) deleted with its notes and
// its attached files; 0 or a file error code.
int delete_line_with_notes();

}  // namespace inv::insurance
