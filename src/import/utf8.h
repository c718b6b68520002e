#pragma once
// UTF-8 as a file from outside must be before its text is trusted: no
// overlong forms, no surrogates, nothing beyond U+10FFFF.
#include <cstddef>
#include <string_view>

namespace inv::importing {

constexpr std::size_t VALID_UTF8 = static_cast<std::size_t>(-1);

// The offset of the first byte that does not begin or continue a well-formed
// character, or VALID_UTF8.
std::size_t invalid_utf8_at(std::string_view text);

// The character that begins at `at` of well-formed UTF-8; `at` moves past it.
char32_t next_code_point(std::string_view utf8, std::size_t& at);

}  // namespace inv::importing
