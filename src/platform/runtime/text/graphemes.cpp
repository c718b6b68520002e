#include "platform/runtime/text/graphemes.h"

#include "platform/runtime/text/character_properties.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

namespace {

bool ascii_byte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Between two ASCII characters there is always a boundary, but inside CR LF:
// no ASCII character extends, prepends, joins emoji or is a regional indicator.
bool ascii_boundary(std::string_view s, std::size_t at) {
  return ascii_byte(s[at - 1]) && ascii_byte(s[at]) && !(s[at - 1] == '\r' && s[at] == '\n');
}

bool control_like(UGraphemeClusterBreak b) { return b == U_GCB_CONTROL || b == U_GCB_CR || b == U_GCB_LF; }

// What the rules that look further back than one character have seen.
struct Context {
  // Regional indicators in a row up to here (GB12, GB13: they pair).
  int regional = 0;
  // A pictograph, then Extend*; then ZWJ, after which a pictograph joins (GB11).
  enum class Emoji { NONE, PICTOGRAPH, JOINER } emoji = Emoji::NONE;
  // A consonant, then marks; then a virama and marks, after which a
  // consonant joins (ICU's rule for Indic conjuncts).
  enum class Conjunct { NONE, CONSONANT, LINKED } conjunct = Conjunct::NONE;
};

Context after(Context c, const CharacterProperties& p) {
  const UGraphemeClusterBreak cur = p.grapheme_break;
  c.regional = cur == U_GCB_REGIONAL_INDICATOR ? c.regional + 1 : 0;

  using Emoji = Context::Emoji;
  if (p.pictographic)
    c.emoji = Emoji::PICTOGRAPH;
  else if (c.emoji == Emoji::PICTOGRAPH && cur == U_GCB_EXTEND)
    c.emoji = Emoji::PICTOGRAPH;
  else if (c.emoji == Emoji::PICTOGRAPH && cur == U_GCB_ZWJ)
    c.emoji = Emoji::JOINER;
  else
    c.emoji = Emoji::NONE;

  using Conjunct = Context::Conjunct;
  if (c.conjunct != Conjunct::NONE && p.indic == Indic::VIRAMA)
    c.conjunct = Conjunct::LINKED;
  else if (c.conjunct != Conjunct::NONE && p.conjunct_mark)
    ;  // carried across
  else
    c.conjunct = p.indic == Indic::CONSONANT ? Conjunct::CONSONANT : Conjunct::NONE;
  return c;
}

// Whether there is no boundary between prev and cur, the rules of ICU's
// character break iterator in order.
bool joins(UGraphemeClusterBreak prev, const CharacterProperties& p, const Context& c) {
  const UGraphemeClusterBreak cur = p.grapheme_break;
  if (prev == U_GCB_CR && cur == U_GCB_LF) return true;
  if (control_like(prev) || control_like(cur)) return false;
  if (prev == U_GCB_L && (cur == U_GCB_L || cur == U_GCB_V || cur == U_GCB_LV || cur == U_GCB_LVT)) return true;
  if ((prev == U_GCB_LV || prev == U_GCB_V) && (cur == U_GCB_V || cur == U_GCB_T)) return true;
  if ((prev == U_GCB_LVT || prev == U_GCB_T) && cur == U_GCB_T) return true;
  if (cur == U_GCB_EXTEND || cur == U_GCB_ZWJ || cur == U_GCB_SPACING_MARK) return true;
  if (prev == U_GCB_PREPEND) return true;
  if (c.conjunct == Context::Conjunct::LINKED && p.indic == Indic::CONSONANT) return true;
  if (c.emoji == Context::Emoji::JOINER && p.pictographic) return true;
  return prev == U_GCB_REGIONAL_INDICATOR && cur == U_GCB_REGIONAL_INDICATOR && c.regional % 2 == 1;
}

// A boundary at or before `at` found without rules: after a line feed, or
// the start.
std::size_t line_start(std::string_view s, std::size_t at) {
  if (at == 0) return 0;
  const std::size_t lf = s.rfind('\n', at - 1);
  return lf == std::string_view::npos ? 0 : lf + 1;
}

// The last boundary at or before `at`.
std::size_t boundary_at_or_before(std::string_view s, std::size_t at) {
  std::size_t b = line_start(s, at);
  for (std::size_t e; b < at && (e = grapheme_end(s, b)) <= at;) b = e;
  return b;
}

}  // namespace

std::size_t grapheme_end(std::string_view s, std::size_t start) {
  const std::size_t n = s.size();
  if (start >= n) return n;
  if (start + 1 == n || ascii_boundary(s, start + 1)) {
    if (ascii_byte(s[start])) return start + 1;
  }
  Decoded d = decode(s, start);
  const CharacterProperties* p = &properties(d.code_point);
  UGraphemeClusterBreak prev = p->grapheme_break;
  Context context = after(Context{}, *p);
  std::size_t at = start + d.length;
  while (at < n) {
    d = decode(s, at);
    p = &properties(d.code_point);
    if (!joins(prev, *p, context)) break;
    context = after(context, *p);
    prev = p->grapheme_break;
    at += d.length;
  }
  return at;
}

bool is_grapheme_boundary(std::string_view s, std::size_t at) {
  if (at == 0 || at >= s.size()) return at <= s.size();
  if (ascii_boundary(s, at)) return true;
  return boundary_at_or_before(s, at) == at;
}

std::size_t next_grapheme(std::string_view s, std::size_t at) {
  if (at >= s.size()) return s.size();
  if (is_grapheme_boundary(s, at)) return grapheme_end(s, at);
  return grapheme_end(s, boundary_at_or_before(s, at));
}

std::size_t previous_grapheme(std::string_view s, std::size_t at) {
  if (at > s.size()) at = s.size();
  if (at == 0) return 0;
  if (at == 1 || ascii_boundary(s, at - 1)) {
    if (ascii_byte(s[at - 1])) return at - 1;
  }
  return boundary_at_or_before(s, at - 1);
}

std::vector<std::size_t> grapheme_boundaries(std::string_view s) {
  std::vector<std::size_t> out{0};
  for (std::size_t at = 0; at < s.size();) out.push_back(at = grapheme_end(s, at));
  return out;
}

std::size_t grapheme_count(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < s.size(); at = grapheme_end(s, at)) ++count;
  return count;
}

}  // namespace inv::rt::text
