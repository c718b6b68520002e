#include "platform/runtime/text/cells.h"

#include <cstdint>
#include <cstring>

#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/character_properties.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

namespace {

constexpr char32_t ZWJ = U'\u200D', EMOJI_PRESENTATION_SELECTOR = U'\uFE0F';

bool printable_ascii(unsigned char b) { return b >= 0x20 && b < 0x7F; }

// Whether eight bytes are all printable ASCII: none has its high bit set,
// none is below 0x20, none is DEL (the usual tests for a byte in a word).
bool printable_ascii(uint64_t w) {
  constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
  const uint64_t below_space = (w - ONES * 0x20) & ~w & HIGH;
  const uint64_t del = w ^ (ONES * 0x7F);
  const uint64_t is_del = (del - ONES) & ~del & HIGH;
  return ((w & HIGH) | below_space | is_del) == 0;
}

// The length of the prefix of printable ASCII, looking at most `most` bytes.
std::size_t printable_ascii_prefix(std::string_view s, std::size_t most = std::string_view::npos) {
  const std::size_t n = s.size() < most ? s.size() : most;
  std::size_t i = 0;
  for (uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    if (!printable_ascii(w)) break;
  }
  while (i < n && printable_ascii(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool regional_indicator(char32_t u) { return u >= 0x1F1E6 && u <= 0x1F1FF; }

}  // namespace

bool is_control(char32_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029; }


int code_point_cells(char32_t u) {
  if (u < 0x7F) return u < 0x20 ? 0 : 1;
  return properties(u).cells;
}

int grapheme_cells(std::string_view g) {
  if (g.empty()) return 0;
  if (g.size() == 1 && static_cast<unsigned char>(g[0]) < 0x80) return code_point_cells(static_cast<unsigned char>(g[0]));
  const Decoded first = decode(g, 0);
  if (is_control(first.code_point)) return 0;  // CR LF too
  const bool pictograph = properties(first.code_point).pictographic;
  int sum = code_point_cells(first.code_point);
  for (std::size_t at = first.length; at < g.size();) {
    const Decoded d = decode(g, at);
    if (d.code_point == EMOJI_PRESENTATION_SELECTOR) return 2;
    if (pictograph && (d.code_point == ZWJ || properties(d.code_point).emoji_modifier)) return 2;
    if (regional_indicator(first.code_point) && regional_indicator(d.code_point)) return 2;
    sum += code_point_cells(d.code_point);
    at += d.length;
  }
  return sum > 0 ? sum : 1;
}

std::size_t cells(std::string_view s) {
  std::size_t ascii = printable_ascii_prefix(s);
  if (ascii == s.size()) return ascii;
  std::size_t total = 0;
  for (std::string_view g : Graphemes(s)) total += static_cast<std::size_t>(grapheme_cells(g));
  return total;
}

Clipped clip(std::string_view s, std::size_t limit) {
  // Within a run of printable ASCII every character is a grapheme of one cell.
  const std::size_t ascii = printable_ascii_prefix(s, limit < s.size() ? limit + 1 : s.size());
  if (ascii > limit) return {limit, limit};  // the next is a printable character too
  if (ascii == s.size()) return {ascii, ascii};
  std::size_t at = ascii < limit ? ascii : limit;
  if (at > 0) --at;  // the last ASCII character may begin a longer grapheme
  std::size_t used = at;
  while (at < s.size()) {
    const std::size_t end = grapheme_end(s, at);
    const auto c = static_cast<std::size_t>(grapheme_cells(s.substr(at, end - at)));
    if (used + c > limit) break;
    used += c;
    at = end;
  }
  return {at, used};
}

std::string pad(std::string_view s, std::size_t width) {
  const Clipped c = clip(s, width);
  std::string out(c.bytes + (width - c.cells), ' ');
  s.copy(out.data(), c.bytes);  // unlike memcpy, takes an empty view without a pointer
  return out;
}

}  // namespace inv::rt::text
