#pragma once
// Pieces of the sentences that report what a file holds wrong.
#include <cstddef>
#include <string>
#include <string_view>

namespace inv::importing {

// "column 3 (Price)": the header's name cut short and made printable.
std::string describe_column(std::size_t index, std::string_view header);

// A value from the file in quotes, cut short and made printable.
std::string quoted(std::string_view value);

// 65536 as "65,536".
std::string grouped(std::size_t n);

}  // namespace inv::importing
