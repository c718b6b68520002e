#include "platform/runtime/text/case_mapping.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include "platform/runtime/text/icu_failure.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

std::string upper(std::string_view utf8) {
  std::string out;
  if (is_ascii(utf8)) {
    out.resize(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
  }
  icu::StringByteSink<std::string> sink(&out, icu_size(utf8.size()));
  UErrorCode status = U_ZERO_ERROR;
  // "" is the root locale (a null locale would be the process's own).
  icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(utf8.data(), icu_size(utf8.size())), sink, nullptr,
                            status);
  check_icu(status, "upper case");
  return out;
}

}  // namespace inv::rt::text
