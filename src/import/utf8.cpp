/*
 * Checks text for well-formed UTF-8 and decodes it one character at a time; next_code_point does
 * no checking, so invalid_utf8_at has to pass the text first.
 */
#include "import/utf8.h"

#include <cstdint>
#include <cstring>

namespace inv::importing {

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::size_t invalid_utf8_at(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Most text is ASCII: skip it eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      // A set high bit in one of the eight bytes means something other than ASCII; the code below
      // goes on byte by byte to find it.
      if (w & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;  // overlong
      if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;  // overlong
      if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
      return i;
    }
    // The second byte alone has a narrowed range; later ones may be 0x80 to 0xBF. On failure the
    // offset is that of the lead byte, not of the bad one.
    if (i + 1 >= n || s[i + 1] < lo || s[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if (i + k >= n || !continuation(s[i + k])) return i;
    i += len;
  }
  return VALID_UTF8;
}

// `at` must be below the size. E2 82 AC keeps 2 from the lead byte, then gives 0x82, then 0x20AC,
// and `at` moves by 3.
char32_t next_code_point(std::string_view utf8, std::size_t& at) {
  const auto b = static_cast<unsigned char>(utf8[at]);
  int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len && at + k < utf8.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
  at += static_cast<std::size_t>(len);
  return c;
}

}  // namespace inv::importing
