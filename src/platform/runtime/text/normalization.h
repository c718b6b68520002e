#pragma once
// Unicode normalisation form C: the one form text is kept in, so that a
// character typed precomposed and one typed as a letter and a combining mark
// are the same bytes. Text that is already NFC is copied: at once for ASCII
// and the Latin letters below U+0300, after ICU's quick check for the rest.
// Ill-formed UTF-8 is kept as it is and nothing composes across it.
#include <string>
#include <string_view>

namespace inv::rt::text {

bool is_nfc(std::string_view utf8);
std::string nfc(std::string_view utf8);
// The same into out (its buffer reused); out must not be utf8's storage.
void nfc_into(std::string& out, std::string_view utf8);

}  // namespace inv::rt::text
