#pragma once
// Numbers as an operator types them, read exactly as scaled integers, so a
// DECIMAL receives the digits typed and never a nearby binary fraction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inv::rt {

// 10^n for n from 0 to 18.
int64_t power_of_ten(int n);
// a / b rounded half away from zero (b > 0).
int64_t divide_rounded(int64_t a, int64_t b);

// The typed text's value scaled by 10^scale, rounded half away from zero at
// `scale` decimals; blank is 0. Empty when the text is not a number, or is one
// too large to hold.
std::optional<int64_t> read_scaled(std::string_view text, int scale);
// Digits, point and sign, as typed: "-1234.50".
std::string plain_number(int64_t scaled, int scale);

}  // namespace inv::rt
