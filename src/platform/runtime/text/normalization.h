#pragma once
// Unicode normalisation form C: the one form text is kept in, so that a
// character typed precomposed and one typed as a letter and a combining mark
// are the same bytes. Text that is already NFC (all ASCII, most Latin text)
// is copied without any further work. Ill-formed UTF-8 is kept as it is and
// nothing composes across it.
#include <string>
#include <string_view>

namespace inv::rt::text {

bool is_nfc(std::string_view utf8);
std::string nfc(std::string_view utf8);
// The same into out (its buffer reused); out must not be utf8's storage.
void nfc_into(std::string& out, std::string_view utf8);

}  // namespace inv::rt::text
