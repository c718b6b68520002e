#include "platform/runtime/text/icu_failure.h"

#include <stdexcept>
#include <string>

namespace inv::rt::text {

void check_icu(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + what + ": " + u_errorName(status));
}

}  // namespace inv::rt::text
