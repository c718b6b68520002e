#pragma once
// Collation keys for the key columns: bytes whose order is the order of the
// texts in ICU's root collation at secondary strength. Case does not count
// ("KITCHEN" and "Kitchen" give one key, so a unique key refuses the second),
// accents do but only after the letters ("Kuche" < "Küche" < "Kuchen").
// Trailing blanks do not count; a text that is blank, or holds only
// characters the collation ignores, gives the empty key, which sorts first.
//
// A key compares with memcmp, a shorter key first when one is the start of
// the other, and holds no zero byte: store it as a BLOB (SQLite compares
// BLOBs exactly so). Keys made by different ICU versions do not compare:
// store sort_key_version() with them and rebuild them when it changes.
#include <string>
#include <string_view>

namespace inv::rt::text {

std::string sort_key(std::string_view utf8);
// The same into out, its buffer reused.
void sort_key_into(std::string& out, std::string_view utf8);

// Names the collation and its version (ICU's collator version with the
// strength used); equal versions make equal keys.
std::string sort_key_version();

}  // namespace inv::rt::text
