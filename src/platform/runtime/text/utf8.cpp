#include "platform/runtime/text/utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/runtime/text/cp437.h"

namespace inv::rt::text {

namespace {

// Eight bytes at a time while they are all below 128.
std::size_t ascii_prefix(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// The well-formed byte sequences: after a lead byte, the range its second
// byte must fall in (the later ones are always 80..BF).
struct Lead {
  uint8_t extra;  // continuation bytes; 0 for a byte that cannot lead
  uint8_t low, high;
};

Lead lead_of(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};  // below is overlong
  if (b == 0xED) return {2, 0x80, 0x9F};  // above are surrogates
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};  // below is overlong
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};  // above is beyond U+10FFFF
  return {0, 0, 0};
}

}  // namespace

bool is_ascii(std::string_view s) {
  // No early exit: short texts (a field) are read in one or two words.
  const char* p = s.data();
  const std::size_t n = s.size();
  uint64_t any = 0;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      any |= w;
    }
    uint64_t last;
    std::memcpy(&last, p + n - 8, 8);
    any |= last;
  } else {
    for (std::size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
  }
  return (any & 0x8080808080808080ull) == 0;
}

Decoded decode(std::string_view s, std::size_t at) {
  const auto b = static_cast<uint8_t>(s[at]);
  if (b < 0x80) return {b, 1, true};
  const Lead lead = lead_of(b);
  if (lead.extra == 0) return {REPLACEMENT, 1, false};
  char32_t u = b & (0x3F >> lead.extra);
  std::size_t i = at + 1;
  for (int k = 0; k < lead.extra; ++k, ++i) {
    if (i >= s.size()) return {REPLACEMENT, i - at, false};
    const auto c = static_cast<uint8_t>(s[i]);
    const uint8_t low = k == 0 ? lead.low : 0x80, high = k == 0 ? lead.high : 0xBF;
    if (c < low || c > high) return {REPLACEMENT, i - at, false};
    u = (u << 6) | (c & 0x3F);
  }
  return {u, i - at, true};
}

std::size_t first_invalid(std::string_view s) {
  std::size_t i = ascii_prefix(s);
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i += ascii_prefix(s.substr(i));
      continue;
    }
    const Decoded d = decode(s, i);
    if (!d.valid) return i;
    i += d.length;
  }
  return NONE;
}

bool is_scalar(char32_t u) { return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF); }

void append(std::string& out, char32_t u) { append_utf8(out, is_scalar(u) ? u : REPLACEMENT); }

std::string repaired(std::string_view s) {
  std::size_t bad = first_invalid(s);
  if (bad == NONE) return std::string(s);
  std::string out(s.substr(0, bad));
  for (std::size_t i = bad; i < s.size();) {
    const Decoded d = decode(s, i);
    if (d.valid)
      out.append(s.substr(i, d.length));
    else
      append(out, REPLACEMENT);
    i += d.length;
  }
  return out;
}

}  // namespace inv::rt::text
