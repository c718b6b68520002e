#pragma once
// Text folded for finding: letter case, accents and the ways of writing one
// character set aside, so that "Küche", "KÜCHE", "Ku\u0308che" and "kuche"
// are the same bytes and a folded query is found in folded text as a plain
// substring. Unicode's NFKC case folding (ß is "ss", the ligature "ﬁ" is
// "fi", a full-width letter its plain one), then every nonspacing mark
// removed from the decomposed text (é is e, ñ is n), then the Latin letters
// with a stroke that have no decomposition made plain (ø, ł, đ, ħ), and NFC.
// Ill-formed UTF-8 is kept as it is. ASCII takes a fast path.
//
// The folded form depends on ICU's Unicode data: an index of folded text
// keeps fold_version() beside it and is made again when that changes.
#include <string>
#include <string_view>

namespace inv::rt::text {

std::string fold(std::string_view utf8);
// The same into out (its buffer reused); out must not be utf8's storage.
void fold_into(std::string& out, std::string_view utf8);

std::string fold_version();

}  // namespace inv::rt::text
