#include "platform/runtime/text/root_collator.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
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
    return c;
  }();
  return collator;
}

namespace {

// The collator is exact for text in FCD (all NFC text the program keeps is);
// other text is put in FCD first. Cheaper than the collator's own
// normalisation mode, which slows every key down.
const icu::Normalizer2& fcd() {
  static const icu::Normalizer2* const n = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* made = icu::Normalizer2::getInstance(nullptr, "nfc", UNORM2_FCD, status);
    check_icu(status, "FCD normaliser");
    return made;
  }();
  return *n;
}

}  // namespace

void icu_sort_key(std::string& out, std::string_view utf8) {
  thread_local std::vector<UChar> utf16;
  // UTF-16 takes at most one unit per UTF-8 byte.
  if (utf16.size() < utf8.size() + 1) utf16.resize(utf8.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Ill-formed parts collate as U+FFFD.
  u_strFromUTF8WithSub(utf16.data(), icu_size(utf16.size()), &length, utf8.data(),
                       icu_size(utf8.size()), 0xFFFD, nullptr, &status);
  check_icu(status, "UTF-16 for a sort key");
  const UChar* text = utf16.data();
  const icu::UnicodeString alias(false, text, length);
  thread_local icu::UnicodeString in_fcd;
  if (fcd().quickCheck(alias, status) != UNORM_YES) {
    in_fcd = fcd().normalize(alias, status);
    text = in_fcd.getBuffer();
    length = in_fcd.length();
  }
  check_icu(status, "FCD for a sort key");
  thread_local std::vector<uint8_t> key(256);
  const UCollator* c = root_collator();
  auto made = ucol_getSortKey(c, text, length, key.data(), icu_size(key.size()));
  if (made > icu_size(key.size())) {
    key.resize(static_cast<std::size_t>(made));
    made = ucol_getSortKey(c, text, length, key.data(), icu_size(key.size()));
  }
  if (made <= 0) throw std::runtime_error("ICU: no sort key");
  out.assign(reinterpret_cast<const char*>(key.data()), static_cast<std::size_t>(made - 1));
}

}  // namespace inv::rt::text
