/*
 * Finds stop bytes by comparing whole blocks against five fixed places, then finishes byte by byte
 * through a lookup table. The constructor fills both forms from the same list, which must not be
 * empty because its first byte pads the unused places.
 */
#include "import/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace inv::importing {

ByteScanner::ByteScanner(std::initializer_list<char> stops) {
  std::size_t i = 0;
  for (char c : stops) {
    if (i < stops_.size()) stops_[i++] = c;
    is_stop_[static_cast<unsigned char>(c)] = true;
  }
  // Unused places repeat the first stop, so the wide compare needs no count.
  for (; i < stops_.size(); ++i) stops_[i] = *stops.begin();
}

const char* ByteScanner::find(const char* p, const char* end, bool& high) const {
#if defined(__SSE2__)
  const __m128i s0 = _mm_set1_epi8(stops_[0]), s1 = _mm_set1_epi8(stops_[1]), s2 = _mm_set1_epi8(stops_[2]),
                s3 = _mm_set1_epi8(stops_[3]), s4 = _mm_set1_epi8(stops_[4]);
  int any_high = 0;
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, s0), _mm_cmpeq_epi8(v, s1)),
                                                  _mm_or_si128(_mm_cmpeq_epi8(v, s2), _mm_cmpeq_epi8(v, s3))),
                                     _mm_cmpeq_epi8(v, s4));
    // Gathers the top bit of all sixteen bytes, including those after a hit, which is why high is
    // only a hint.
    any_high |= _mm_movemask_epi8(v);
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) {
      if (any_high) high = true;
      // Bit i of the mask stands for byte i, so the lowest set bit is the first stop: mask 0x28
      // gives p + 3.
      return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    p += 16;
  }
  if (any_high) high = true;
#endif
  // Handles the last bytes, fewer than sixteen, or the entire range where SSE2 is not available.
  for (; p < end; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (is_stop_[b]) return p;
    if (b >= 0x80) high = true;
  }
  return end;
}

}  // namespace inv::importing
