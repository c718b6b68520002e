#include "platform/runtime/text/normalization.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include "platform/runtime/text/icu_failure.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

namespace {

const icu::Normalizer2& nfc_normalizer() {
  static const icu::Normalizer2* const n = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* made = icu::Normalizer2::getNFCInstance(status);
    check_icu(status, "NFC normaliser");
    return made;
  }();
  return *n;
}

// Below U+0300 (lead bytes up to 0xCB) every character is in NFC and none
// combines with the one before it: ASCII and the Latin letters of Europe's
// languages need no look at Unicode's tables.
bool below_combining_marks(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0xCC) return false;
  return true;
}

}  // namespace

bool is_nfc(std::string_view utf8) {
  if (is_ascii(utf8) || below_combining_marks(utf8)) return true;
  UErrorCode status = U_ZERO_ERROR;
  const bool yes = nfc_normalizer().isNormalizedUTF8(icu::StringPiece(utf8.data(), icu_size(utf8.size())),
                                                     status);
  check_icu(status, "NFC check");
  return yes;
}

void nfc_into(std::string& out, std::string_view utf8) {
  if (is_nfc(utf8)) {
    out.assign(utf8);
    return;
  }
  out.clear();
  icu::StringByteSink<std::string> sink(&out, icu_size(utf8.size()));
  UErrorCode status = U_ZERO_ERROR;
  // ICU copies ill-formed sequences unchanged and composes nothing across them.
  nfc_normalizer().normalizeUTF8(0, icu::StringPiece(utf8.data(), icu_size(utf8.size())), sink,
                                 nullptr, status);
  check_icu(status, "NFC");
}

std::string nfc(std::string_view utf8) {
  std::string out;
  nfc_into(out, utf8);
  return out;
}

}  // namespace inv::rt::text
