#pragma once
// Upper case for display (headings, the places the screens show text in
// capitals), and lower case: Unicode's full case mapping in the root locale,
// so "ß" becomes "SS" and "i" becomes "I" whatever the user's language.
// Ill-formed UTF-8 is kept as it is. Keys do not use this: they use the
// collation key.
#include <string>
#include <string_view>

namespace inv::rt::text {

std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);

}  // namespace inv::rt::text
