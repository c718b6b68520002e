#pragma once
// UTF-8 as stored: finding where it is ill-formed, stepping through its code
// points, writing them, and a repaired copy for display. Nothing here changes
// the bytes it is given; an ill-formed part is stepped over as one unit, the
// maximal subpart of the sequence it began (so a cut-off character is one
// replacement, a stray byte another).
#include <cstddef>
#include <string>
#include <string_view>

namespace inv::rt::text {

inline constexpr char32_t REPLACEMENT = U'\uFFFD';
inline constexpr std::size_t NONE = std::string_view::npos;

// True when every byte is below 128.
bool is_ascii(std::string_view s);

// The byte offset of the first ill-formed sequence (overlong, surrogate,
// above U+10FFFF, cut short, stray continuation byte), NONE when s is
// well-formed.
std::size_t first_invalid(std::string_view s);
inline bool is_valid(std::string_view s) { return first_invalid(s) == NONE; }

struct Decoded {
  char32_t code_point;  // REPLACEMENT for an ill-formed part
  std::size_t length;   // bytes taken, at least 1
  bool valid;
};
// The code point that starts at s[at]; at < s.size().
Decoded decode(std::string_view s, std::size_t at);

// Whether u is a Unicode scalar value (not a surrogate, at most U+10FFFF).
bool is_scalar(char32_t u);
// Appends u's UTF-8 bytes; anything but a scalar value appends REPLACEMENT.
void append(std::string& out, char32_t u);

// A copy with every ill-formed part replaced by U+FFFD: for the screen and
// the paper only, never for what is stored.
std::string repaired(std::string_view s);

}  // namespace inv::rt::text
