/*
 * Reads the text in steps of four characters, three digits and a separator, and appends one byte
 * for each usable code.
 */
#include "reports/family/printer_codes.h"

#include <optional>

#include "platform/kit/boxes.h"
#include "platform/runtime/values/strings.h"

namespace inv::reports {

namespace {

std::optional<int> three_digits(std::string_view s) {
  if (s.size() != 3) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string decimal_printer_codes(std::string_view text) {
  const std::string clipped = rt::clip(text);
  // The added 1 makes up for the separator the last code lacks: "027 015" has 7 characters, so (7
  // + 1) / 4 = 2 codes.
  const std::size_t count = (clipped.size() + 1) / 4;
  std::string out;
  for (std::size_t k = 0; k < count; ++k) {
    const auto code = three_digits(std::string_view(clipped).substr(4 * k, 3));
    if (!code && k == 0) kit::MESSAGE("Warning - Non Numeric entry found.");
    if (code && *code <= 255) out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace inv::reports
