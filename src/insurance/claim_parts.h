#pragma once
// What the claim screens and the batch processes share.
#include <cstdint>

namespace inv::insurance {

// A claim's percentages run from 0.0 to 99.9 (their picture holds no more):
// false, with a beep, for a negative one, so that the cursor stays in its field.
bool percentage_in_range(double value);

// The claim line in the ITE buffer (read last) deleted with its notes; 0 or
// a file error code.
int delete_line_with_notes();

}  // namespace inv::insurance
