#pragma once
// What the claim screens and the batch processes share.
#include <cstdint>

namespace inv::insurance {

// Percentages and amounts of a claim have no sign (their pictures print a
// negative value as its magnitude): false, with a beep, for a negative one,
// so that the cursor stays in its field.
bool unsigned_value(double value);

// The claim line in the ITE buffer (read last) deleted with its notes; 0 or
// a file error code.
int delete_line_with_notes();

}  // namespace inv::insurance
