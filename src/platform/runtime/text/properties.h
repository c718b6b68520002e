#pragma once
// The few character properties the grapheme and cell rules read, from ICU.
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace inv::rt::text {

inline UGraphemeClusterBreak grapheme_break(char32_t u) {
  return static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(static_cast<UChar32>(u), UCHAR_GRAPHEME_CLUSTER_BREAK));
}

inline bool extended_pictographic(char32_t u) {
  return u_hasBinaryProperty(static_cast<UChar32>(u), UCHAR_EXTENDED_PICTOGRAPHIC);
}

// The scripts whose consonants ICU's grapheme rules join across a virama.
inline bool conjunct_script(char32_t u) {
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(static_cast<UChar32>(u), &status)) {
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA:
    case USCRIPT_TELUGU:
    case USCRIPT_MALAYALAM: return U_SUCCESS(status);
    default: return false;
  }
}

enum class Indic { OTHER, CONSONANT, VIRAMA };

// A consonant or a virama of those scripts, else OTHER.
inline Indic indic_role(char32_t u) {
  const auto c = static_cast<UChar32>(u);
  switch (u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY)) {
    case U_INSC_CONSONANT: return conjunct_script(u) ? Indic::CONSONANT : Indic::OTHER;
    case U_INSC_VIRAMA: return conjunct_script(u) ? Indic::VIRAMA : Indic::OTHER;
    default: return Indic::OTHER;
  }
}

}  // namespace inv::rt::text
