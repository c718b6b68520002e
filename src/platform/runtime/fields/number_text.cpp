/*
 * Turns typed number text into scaled integers and back, and words the messages for numbers a
 * field refuses. A value travels as an int64_t beside its count of decimals, so 12.50 is 1250 at
 * scale 2. Reading gathers the digits as text and converts them once; writing starts at
 * plain_number(), whose result typed_number() adapts to the format for both message functions.
 */
#include "platform/runtime/fields/number_text.h"

#include <cstdlib>
#include <string>

#include "platform/runtime/values/numbers.h"

namespace inv::rt {

namespace {

constexpr int MAX_DIGITS = 18;

}  // namespace

int64_t power_of_ten(int n) {
  int64_t p = 1;
  for (int i = 0; i < n && i < MAX_DIGITS; ++i) p *= 10;
  return p;
}

int64_t divide_rounded(int64_t a, int64_t b) {
  const int64_t q = a / b, r = a % b;
  // The remainder has the sign of a, so its magnitude is compared: -25 / 10 gives q = -2, r = -5,
  // and 10 >= 10 moves the result to -3.
  if (std::llabs(r) * 2 >= b) return a < 0 ? q - 1 : q + 1;
  return q;
}

std::optional<int64_t> read_scaled(std::string_view text, int scale, const NumberFormat& format) {
  // The value's syntax is the run time's; the digits are then taken as they are.
  if (!parse_number(text, format) || scale < 0 || scale > MAX_DIGITS) return std::nullopt;
  bool negative = false, point = false;
  std::string integer, fraction;
  for (char c : text) {
    if (c == '-') negative = true;
    if (c == format.decimal) point = true;
    if (c >= '0' && c <= '9') (point ? fraction : integer).push_back(c);
  }
  // Leading zeros go first so that they do not count toward the 18 digits allowed.
  const auto first = integer.find_first_not_of('0');
  integer = first == std::string::npos ? std::string() : integer.substr(first);
  const auto keep = static_cast<std::size_t>(scale);
  // Must be read before the resize drops that digit. "12.345" at scale 2 leaves digits "1234" and
  // rounds up to 1235; the sign is put on last, so halves go away from zero.
  const bool round_up = fraction.size() > keep && fraction[keep] >= '5';
  fraction.resize(keep, '0');
  const std::string digits = integer + fraction;
  if (digits.size() > static_cast<std::size_t>(MAX_DIGITS)) return std::nullopt;
  // A blank text, or "0" at scale 0, leaves no digits, and std::stoll would throw on an empty
  // string.
  int64_t value = digits.empty() ? 0 : std::stoll(digits);
  if (round_up) ++value;
  // Rounding up can carry eighteen nines to a nineteenth digit.
  if (value >= power_of_ten(MAX_DIGITS)) return std::nullopt;
  return negative ? -value : value;
}

std::string typed_number(int64_t scaled, int scale, const NumberFormat& format, bool grouped) {
  std::string text = plain_number(scaled, scale);
  const auto point = text.find('.');
  if (point != std::string::npos) text[point] = format.decimal;
  if (!grouped || format.group == '\0') return text;
  const std::size_t digits_end = point == std::string::npos ? text.size() : point;
  const std::size_t digits_start = text[0] == '-' ? 1 : 0;
  // Going from right to left keeps the places still to come valid: "1234567" becomes "1234,567",
  // then "1,234,567". The sign is left out of the count, so "-123" gets no separator.
  for (std::size_t at = digits_end; at > digits_start + 3; at -= 3) text.insert(at - 3, 1, format.group);
  return text;
}

std::string number_expected(const NumberPicture& picture, const NumberFormat& format) {
  const int d = picture.decimals;
  // An example in the field's own shape: its decimals, thousands where it has room for them.
  const int64_t whole = format_scaled(1234, 0, picture).starts_with('*') ? 12 : 1234;
  // With two decimals this is 1234 * 100 + 5 * 10 = 123450, shown as 1234.50.
  const int64_t example = whole * power_of_ten(d) + (d > 0 ? 5 * power_of_ten(d - 1) : 0);
  std::string text = std::string("Type ") + (picture.dollar ? "an amount" : d > 0 ? "a number" : "a whole number") +
                     " such as " + typed_number(example, d, format);
  if (whole >= 1000 && format.group != '\0') text += " or " + typed_number(example, d, format, true);
  return text + ".";
}

std::string number_range(int64_t low, int64_t high, const NumberPicture& picture, const NumberFormat& format) {
  const int d = picture.decimals;
  return "Type a number from " + typed_number(low, d, format, true) + " to " + typed_number(high, d, format, true) + ".";
}

std::string plain_number(int64_t scaled, int scale) {
  // Negating as unsigned also works for the lowest int64_t, whose magnitude no int64_t holds.
  const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  const std::string digits = std::to_string(magnitude);
  std::string out = scaled < 0 ? "-" : "";
  if (scale <= 0) return out + digits;
  const auto s = static_cast<std::size_t>(scale);
  // Zeros are added until one digit stands before the point: 5 at scale 2 becomes "005", then
  // "0.05".
  const std::string padded = digits.size() <= s ? std::string(s - digits.size() + 1, '0') + digits : digits;
  return out + padded.substr(0, padded.size() - s) + '.' + padded.substr(padded.size() - s);
}

}  // namespace inv::rt
