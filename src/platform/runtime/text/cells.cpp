#include "platform/runtime/text/cells.h"

#include <unicode/uchar.h>

#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/properties.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

namespace {

constexpr char32_t ZWJ = U'\u200D', EMOJI_PRESENTATION_SELECTOR = U'\uFE0F';

bool printable_ascii(unsigned char b) { return b >= 0x20 && b < 0x7F; }

// The length of the prefix of printable ASCII.
std::size_t printable_ascii_prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && printable_ascii(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool regional_indicator(char32_t u) { return u >= 0x1F1E6 && u <= 0x1F1FF; }

}  // namespace

bool is_control(char32_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029; }

int code_point_cells(char32_t u) {
  if (u < 0x7F) return u < 0x20 ? 0 : 1;
  if (is_control(u)) return 0;
  const auto c = static_cast<UChar32>(u);
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR: return 0;
    default: break;
  }
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return 0;
  switch (u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE)) {
    case U_HST_VOWEL_JAMO:
    case U_HST_TRAILING_JAMO: return 0;
    default: break;
  }
  switch (u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_WIDE:
    case U_EA_FULLWIDTH: return 2;
    default: break;
  }
  return u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) ? 2 : 1;
}

int grapheme_cells(std::string_view g) {
  if (g.empty()) return 0;
  if (g.size() == 1 && static_cast<unsigned char>(g[0]) < 0x80) return code_point_cells(static_cast<unsigned char>(g[0]));
  const Decoded first = decode(g, 0);
  if (is_control(first.code_point)) return 0;  // CR LF too
  const bool pictograph = extended_pictographic(first.code_point);
  int sum = code_point_cells(first.code_point);
  for (std::size_t at = first.length; at < g.size();) {
    const Decoded d = decode(g, at);
    if (d.code_point == EMOJI_PRESENTATION_SELECTOR) return 2;
    if (pictograph && (d.code_point == ZWJ || u_hasBinaryProperty(static_cast<UChar32>(d.code_point),
                                                                   UCHAR_EMOJI_MODIFIER)))
      return 2;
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
  const std::size_t ascii = printable_ascii_prefix(s);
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
  std::string out(s.substr(0, c.bytes));
  out.append(width - c.cells, ' ');
  return out;
}

}  // namespace inv::rt::text
