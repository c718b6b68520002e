#pragma once
// ICU's failures where the library cannot go on without it (its data missing,
// no memory), and its limit of 2^31 - 1 units a text: a clear exception
// instead of a wrong result.
#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>

namespace inv::rt::text {

// Throws std::runtime_error naming what failed when status is a failure.
void check_icu(UErrorCode status, const char* what);

// A length as ICU takes it; throws std::length_error beyond its limit.
int32_t icu_size(std::size_t n);

}  // namespace inv::rt::text
