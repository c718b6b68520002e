#pragma once
// Numbers as an operator types them, read exactly as scaled integers, so a
// DECIMAL receives the digits typed and never a nearby binary fraction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/values/numbers.h"

namespace inv::rt {

// 10^n for n from 0 to 18.
int64_t power_of_ten(int n);
// a / b rounded half away from zero (b > 0).
int64_t divide_rounded(int64_t a, int64_t b);

// The typed text's value scaled by 10^scale, rounded half away from zero at
// `scale` decimals; blank is 0. Empty when the text is not a number, or is one
// too large to hold.
std::optional<int64_t> read_scaled(std::string_view text, int scale, const NumberFormat& format = {});
// Why a number field refuses what was typed, in words for the user that show
// the form it takes ("Type an amount such as 1234.50 or 1,234.50.").
std::string number_expected(const NumberPicture& picture, const NumberFormat& format = {});
// The same for a number beyond what the field holds: low and high scaled by
// 10^picture.decimals.
std::string number_range(int64_t low, int64_t high, const NumberPicture& picture, const NumberFormat& format = {});
// Digits, point and sign, as typed: "-1234.50".
std::string plain_number(int64_t scaled, int scale);
// The same with the format's decimal point, and its group separators when
// grouped: "-1,234.50".
std::string typed_number(int64_t scaled, int scale, const NumberFormat& format, bool grouped = false);

}  // namespace inv::rt
