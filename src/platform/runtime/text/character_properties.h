#pragma once
// The character properties the grapheme and cell rules read, from ICU's
// Unicode data: looked up once per block of 256 code points and kept, since
// a screen or a report asks for the same few scripts again and again.
#include <unicode/uchar.h>

#include <cstdint>

namespace inv::rt::text {

// Whether ICU's rule for Indic conjuncts sees a consonant or a virama of one
// of the scripts it joins (Devanagari, Bengali, Gujarati, Oriya, Telugu,
// Malayalam).
enum class Indic : uint8_t { OTHER, CONSONANT, VIRAMA };

struct CharacterProperties {
  UGraphemeClusterBreak grapheme_break;
  uint8_t cells;        // screen cells (cells.h says how many and why)
  bool pictographic;    // Extended_Pictographic
  bool emoji_modifier;  // a skin tone
  bool conjunct_mark;   // ZWJ or a non-spacing mark of a class other than 0
  Indic indic;
};

// For u above U+10FFFF, the properties of U+FFFD.
const CharacterProperties& properties(char32_t u);

}  // namespace inv::rt::text
