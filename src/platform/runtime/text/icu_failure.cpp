/*
 * Turns a failing ICU status into an exception carrying ICU's own name for the error, and checks a
 * length before it is narrowed to ICU's int32_t.
 */
#include "platform/runtime/text/icu_failure.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace inv::rt::text {

void check_icu(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + what + ": " + u_errorName(status));
}

int32_t icu_size(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("ICU: a text of " + std::to_string(n) + " units is too long");
  return static_cast<int32_t>(n);
}

}  // namespace inv::rt::text
