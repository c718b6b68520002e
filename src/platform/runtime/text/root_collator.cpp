#include "platform/runtime/text/root_collator.h"

#include <unicode/ustring.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/runtime/text/icu_failure.h"

namespace inv::rt::text {

const UCollator* root_collator() {
  static UCollator* const collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("", &status);
    check_icu(status, "root collator");
    ucol_setStrength(c, UCOL_SECONDARY);
    // Text not in NFC (or FCD) still collates as its canonical equivalent.
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    check_icu(status, "collator normalisation");
    return c;
  }();
  return collator;
}

void icu_sort_key(std::string& out, std::string_view utf8) {
  thread_local std::vector<UChar> utf16;
  // UTF-16 takes at most one unit per UTF-8 byte.
  if (utf16.size() < utf8.size() + 1) utf16.resize(utf8.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Ill-formed parts collate as U+FFFD.
  u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  check_icu(status, "UTF-16 for a sort key");
  thread_local std::vector<uint8_t> key(256);
  const UCollator* c = root_collator();
  auto made = ucol_getSortKey(c, utf16.data(), length, key.data(), static_cast<int32_t>(key.size()));
  if (made > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(made));
    made = ucol_getSortKey(c, utf16.data(), length, key.data(), static_cast<int32_t>(key.size()));
  }
  if (made <= 0) throw std::runtime_error("ICU: no sort key");
  out.assign(reinterpret_cast<const char*>(key.data()), static_cast<std::size_t>(made - 1));
}

}  // namespace inv::rt::text
