#pragma once
// ICU's failures where the library cannot go on without it (its data missing,
// no memory): a clear exception instead of a wrong result.
#include <unicode/utypes.h>

namespace inv::rt::text {

// Throws std::runtime_error naming what failed when status is a failure.
void check_icu(UErrorCode status, const char* what);

}  // namespace inv::rt::text
