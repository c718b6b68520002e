/*
 * Maps case by two routes that one helper chooses between: a pure ASCII text is shifted byte by
 * byte, and any other goes whole through the ICU function the caller passes in.
 */
#include "platform/runtime/text/case_mapping.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include "platform/runtime/text/icu_failure.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

namespace {

using Mapping = void (*)(const char*, uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*, UErrorCode&);

std::string mapped(std::string_view utf8, char from, char to, Mapping mapping) {
  std::string out;
  if (is_ascii(utf8)) {
    out.resize(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      // The range holds the letters to change and its first letter tells the direction: with 'a'
      // to 'z', 'b' gives 98 - 97 + 65 = 66, which is 'B'. Bytes outside the range are copied.
      out[i] = c >= from && c <= to ? static_cast<char>(c - from + (from == 'a' ? 'A' : 'a')) : c;
    }
    return out;
  }
  icu::StringByteSink<std::string> sink(&out, icu_size(utf8.size()));
  UErrorCode status = U_ZERO_ERROR;
  // "" is the root locale (a null locale would be the process's own).
  mapping("", 0, icu::StringPiece(utf8.data(), icu_size(utf8.size())), sink, nullptr, status);
  check_icu(status, "case mapping");
  return out;
}

}  // namespace

std::string upper(std::string_view utf8) { return mapped(utf8, 'a', 'z', icu::CaseMap::utf8ToUpper); }

std::string lower(std::string_view utf8) { return mapped(utf8, 'A', 'Z', icu::CaseMap::utf8ToLower); }

}  // namespace inv::rt::text
