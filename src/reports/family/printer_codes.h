#pragma once
// Printer control codes as the printer records store them: three-digit
// decimal codes separated by blanks ("027 015").
#include <string>
#include <string_view>

namespace inv::reports {

// Converts decimal printer codes into the characters they stand for: code k
// is read from position 4k-3, for (length without trailing blanks + 1) / 4
// codes. A first code that is no number shows "Warning - Non Numeric entry
// found." and, like any code that is no number or above 255, sends nothing.
std::string decimal_printer_codes(std::string_view text);

}  // namespace inv::reports
