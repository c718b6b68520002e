/*
 * Answers what the grapheme and cell rules ask about a code point from a table that fills as it is
 * used. A query picks its block's slot; if that is empty, all 256 entries are computed from ICU
 * and the block is published with an atomic exchange, so readers take no lock. Nothing here
 * changes or frees a published block, so the references handed out stay valid.
 */
#include "platform/runtime/text/character_properties.h"

#include <unicode/uscript.h>

#include <array>
#include <atomic>
#include <memory>

#include "platform/runtime/text/cells.h"

namespace inv::rt::text {

namespace {

uint8_t cells_of(UChar32 c) {
  if (is_control(static_cast<char32_t>(c))) return 0;
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR: return 0;
    default: break;
  }
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return 0;
  // Medial vowels and final consonants are drawn into the cells of the leading consonant, so a
  // syllable spelt out as U+1100 U+1161 U+11A8 comes to 2 + 0 + 0 cells.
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

bool conjunct_script(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(c, &status)) {
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA:
    case USCRIPT_TELUGU:
    case USCRIPT_MALAYALAM: return U_SUCCESS(status);
    default: return false;
  }
}

Indic indic_of(UChar32 c) {
  switch (u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY)) {
    case U_INSC_CONSONANT: return conjunct_script(c) ? Indic::CONSONANT : Indic::OTHER;
    case U_INSC_VIRAMA: return conjunct_script(c) ? Indic::VIRAMA : Indic::OTHER;
    default: return Indic::OTHER;
  }
}

CharacterProperties looked_up(char32_t u) {
  const auto c = static_cast<UChar32>(u);
  const auto gcb = static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK));
  CharacterProperties p{};
  p.grapheme_break = gcb;
  p.cells = cells_of(c);
  p.pictographic = u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC);
  p.emoji_modifier = u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
  p.conjunct_mark = gcb == U_GCB_ZWJ || (gcb == U_GCB_EXTEND && u_getCombiningClass(c) != 0);
  p.indic = indic_of(c);
  return p;
}

constexpr std::size_t BLOCK = 256, BLOCKS = (0x10FFFF + 1) / BLOCK;
using Block = std::array<CharacterProperties, BLOCK>;

// One slot per block, filled on first use; two threads that fill one at once
// make the same block and one of them is kept.
std::array<std::atomic<const Block*>, BLOCKS>& blocks() {
  static std::array<std::atomic<const Block*>, BLOCKS> b{};
  return b;
}

const Block& block(std::size_t index) {
  std::atomic<const Block*>& slot = blocks()[index];
  if (const Block* b = slot.load(std::memory_order_acquire)) return *b;
  auto made = std::make_unique<Block>();
  for (std::size_t i = 0; i < BLOCK; ++i) (*made)[i] = looked_up(static_cast<char32_t>(index * BLOCK + i));
  const Block* expected = nullptr;
  // The release makes the filled entries visible to whoever loads the pointer with acquire. If
  // another thread was first, expected now holds its block, and made frees the copy that lost.
  if (slot.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *expected;
}

}  // namespace

const CharacterProperties& properties(char32_t u) {
  // Clamping keeps the index inside the table: the last valid code point falls in slot 0x10FFFF /
  // 256 = 4351 of 4352.
  if (u > 0x10FFFF) u = 0xFFFD;
  return block(u / BLOCK)[u % BLOCK];
}

}  // namespace inv::rt::text
