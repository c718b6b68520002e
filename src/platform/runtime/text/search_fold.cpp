/*
 * Folds text in a chain of passes, each reading the string the one before it wrote: case folding,
 * decomposition, a walk over the code points that drops marks and swaps stroked letters, then
 * composition. The ICU normalisers are fetched on first use and kept in function statics. Pure
 * ASCII skips the chain and is lowercased byte by byte.
 */
#include "platform/runtime/text/search_fold.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include "platform/runtime/text/icu_failure.h"
#include "platform/runtime/text/utf8.h"

namespace inv::rt::text {

namespace {

const icu::Normalizer2& instance(const char* name, UNormalization2Mode mode, const char* what) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getInstance(nullptr, name, mode, status);
  check_icu(status, what);
  return *n;
}

const icu::Normalizer2& case_folding() {
  static const icu::Normalizer2& n = instance("nfkc_cf", UNORM2_COMPOSE, "NFKC case folding");
  return n;
}
const icu::Normalizer2& decomposition() {
  static const icu::Normalizer2& n = instance("nfc", UNORM2_DECOMPOSE, "NFD");
  return n;
}
const icu::Normalizer2& composition() {
  static const icu::Normalizer2& n = instance("nfc", UNORM2_COMPOSE, "NFC");
  return n;
}

void normalise(const icu::Normalizer2& n, std::string& out, std::string_view in, const char* what) {
  // The sink appends, so out is emptied first; in must not view out's storage.
  out.clear();
  icu::StringByteSink<std::string> sink(&out, icu_size(in.size()));
  UErrorCode status = U_ZERO_ERROR;
  n.normalizeUTF8(0, icu::StringPiece(in.data(), icu_size(in.size())), sink, nullptr, status);
  check_icu(status, what);
}

// Letters with a stroke or bar are letters of their own to Unicode (no
// decomposition), yet people type them without it.
char32_t plain_letter(char32_t u) {
  // Small letters are enough here: case folding has already turned Ø into ø.
  switch (u) {
    case U'\u00F8': return U'o';  // ø
    case U'\u0142': return U'l';  // ł
    case U'\u0111': return U'd';  // đ
    case U'\u0127': return U'h';  // ħ
    case U'\u0131': return U'i';  // dotless ı
    default: return u;
  }
}

}  // namespace

void fold_into(std::string& out, std::string_view utf8) {
  if (is_ascii(utf8)) {
    out.resize(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return;
  }
  std::string folded, decomposed;
  normalise(case_folding(), folded, utf8, "NFKC case folding");
  normalise(decomposition(), decomposed, folded, "NFD");
  std::string plain;
  plain.reserve(decomposed.size());
  // This needs decomposed text: é is one letter until it is split into e and a mark, which can
  // then be left out.
  for (std::size_t at = 0; at < decomposed.size();) {
    Decoded d = decode(decomposed, at);
    if (!d.valid) {
      plain.append(decomposed, at, d.length);  // kept as it is
    } else if (u_charType(static_cast<UChar32>(d.code_point)) != U_NON_SPACING_MARK) {
      append(plain, plain_letter(d.code_point));
    }
    at += d.length;
  }
  // Puts back together what decomposition split without a mark to drop, such as Hangul syllables
  // from their jamo.
  normalise(composition(), out, plain, "NFC");
}

std::string fold(std::string_view utf8) {
  std::string out;
  fold_into(out, utf8);
  return out;
}

std::string fold_version() {
  char version[U_MAX_VERSION_STRING_LENGTH];
  UVersionInfo unicode;
  u_getUnicodeVersion(unicode);
  u_versionToString(unicode, version);
  // The rules above are part of the form: a change to them counts as a new version.
  return std::string("fold 1, Unicode ") + version;
}

}  // namespace inv::rt::text
