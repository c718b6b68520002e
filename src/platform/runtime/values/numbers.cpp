#include "platform/runtime/values/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/values/formats.h"

namespace inv::rt {

namespace {

// A magnitude as decimal digits: integer part and fraction.
struct Decimal {
  std::string integer;
  std::string fraction;
};

std::optional<int> read_count(std::string_view s) {
  // At most three digits, so a width or a number of decimals stays below 1000.
  if (s.empty() || s.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Columns left for the integer part of a picture whose symbol takes `symbol`.
int integer_columns(const NumberPicture& p, int symbol) {
  return p.width - (p.dollar ? symbol : 0) - (p.decimals > 0 ? p.decimals + 1 : 0);
}

// The integer positions from the right: digit or separator, a separator every
// fourth position but never the leftmost one; digits only when not grouped.
std::string integer_template(int columns, bool grouped) {
  std::string t(static_cast<std::size_t>(columns), '9');
  for (int from_right = 4; grouped && from_right < columns; from_right += 4)
    t[static_cast<std::size_t>(columns - from_right)] = ',';
  return t;
}

// Rounds half up at `decimals` places (on the magnitude) and drops leading zeros.
void round_to(Decimal& d, int decimals) {
  const auto keep = static_cast<std::size_t>(decimals);
  // Only the first dropped digit decides. 9.995 at two places keeps "99" with a carry, which runs
  // through both nines into the integer part and gives 10.00.
  bool carry = d.fraction.size() > keep && d.fraction[keep] >= '5';
  d.fraction.resize(keep, '0');
  for (auto i = d.fraction.size(); carry && i-- > 0;) {
    if (d.fraction[i] == '9') {
      d.fraction[i] = '0';
    } else {
      ++d.fraction[i];
      carry = false;
    }
  }
  for (auto i = d.integer.size(); carry && i-- > 0;) {
    if (d.integer[i] == '9') {
      d.integer[i] = '0';
    } else {
      ++d.integer[i];
      carry = false;
    }
  }
  // The integer part was all nines and is now all zeros, so it grows by a digit: 99 becomes 100.
  if (carry) d.integer.insert(d.integer.begin(), '1');
  const auto first = d.integer.find_first_not_of('0');
  d.integer = first == std::string::npos ? std::string("0") : d.integer.substr(first);
}

std::string overflow(const NumberPicture& p) {
  return std::string(static_cast<std::size_t>(std::max(p.width, 0)), '*');
}

bool zero(const Decimal& d) {
  // Relies on round_to() having cut leading zeros, so that a zero integer part is exactly "0".
  return d.integer == "0" && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string layout(Decimal d, bool negative, const NumberPicture& p, const Formats& f) {
  const int symbol = p.dollar ? f.currency_columns() : 0;
  const int columns = integer_columns(p, symbol);
  if (columns < 1 || p.decimals < 0) return overflow(p);  // a picture without integer positions
  round_to(d, p.decimals);
  const std::string tmpl = integer_template(columns, f.group != '\0');
  std::string digits(static_cast<std::size_t>(columns), ' ');
  std::size_t digits_left = d.integer.size();
  int pos = columns - 1;
  for (; pos >= 0 && digits_left > 0; --pos) {
    if (tmpl[static_cast<std::size_t>(pos)] == ',') {
      digits[static_cast<std::size_t>(pos)] = f.group;
    } else {
      digits[static_cast<std::size_t>(pos)] = d.integer[--digits_left];
    }
  }
  if (digits_left > 0) return overflow(p);
  // The sign floats like a symbol before the digits, left of it; a value that
  // rounds to zero has none. It needs an integer position of its own.
  const int sign = negative && !zero(d) ? 1 : 0;
  const int unused = pos + 1;
  if (unused < sign) return overflow(p);
  const std::string blank = f.currency_space ? " " : "";
  const bool before = p.dollar && !f.currency.empty() && !f.currency_after;
  const bool after = p.dollar && !f.currency.empty() && f.currency_after;
  std::string out(static_cast<std::size_t>(unused - sign), ' ');
  if (sign) out += '-';
  if (before) out += f.currency + blank;
  out += digits.substr(static_cast<std::size_t>(unused));
  if (p.decimals > 0) out += f.decimal + d.fraction;
  if (after) out += blank + f.currency;
  return out;
}

// A symbol wider than the dollar's one column gives way, blank first, where
// the amount would not fit with it: the digits matter more than the symbol.
std::string fitted(const Decimal& d, bool negative, const NumberPicture& p, const Formats& f) {
  std::string out = layout(d, negative, p, f);
  if (!p.dollar || f.currency_columns() <= 1 || out.front() != '*') return out;
  Formats narrower = f;
  if (narrower.currency_space) {
    narrower.currency_space = false;
    if (out = layout(d, negative, p, narrower); out.front() != '*') return out;
  }
  narrower.currency.clear();
  return layout(d, negative, p, narrower);
}

}  // namespace

std::optional<NumberPicture> parse_number_picture(std::string_view picture) {
  if (picture.empty() || (picture[0] != '#' && picture[0] != '$')) return std::nullopt;
  NumberPicture p;
  p.dollar = picture[0] == '$';
  const std::string_view rest = picture.substr(1);
  const auto point = rest.find('.');
  const auto width = read_count(rest.substr(0, point));
  if (!width) return std::nullopt;
  p.width = *width;
  if (point != std::string_view::npos) {
    const auto decimals = read_count(rest.substr(point + 1));
    if (!decimals || *decimals == 0) return std::nullopt;
    p.decimals = *decimals;
  }
  if (integer_columns(p, 1) < 1) return std::nullopt;
  return p;
}

std::string format_number(double value, const NumberPicture& picture) {
  return format_number(value, picture, formats());
}

std::string format_number(double value, const NumberPicture& picture, const Formats& formats) {
  if (!std::isfinite(value)) return overflow(picture);
  // The shortest decimal text that reads back as the same double is what a
  // person typed or computed (1.005, not 1.00499999...), so rounding works on it.
  std::array<char, 400> buf{};
  const auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed);
  const std::string_view text(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  const auto point = text.find('.');
  Decimal d;
  d.integer = std::string(text.substr(0, point));
  if (point != std::string_view::npos) d.fraction = std::string(text.substr(point + 1));
  return fitted(d, value < 0, picture, formats);
}

std::string format_number(double value, std::string_view picture) {
  const auto p = parse_number_picture(picture);
  if (!p) throw std::invalid_argument("bad number picture: " + std::string(picture));
  return format_number(value, *p);
}

std::string format_scaled(int64_t scaled, int scale, const NumberPicture& picture) {
  return format_scaled(scaled, scale, picture, formats());
}

std::string format_scaled(int64_t scaled, int scale, const NumberPicture& picture, const Formats& formats) {
  const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string digits = std::to_string(magnitude);
  Decimal d;
  if (scale <= 0) {
    d.integer = digits + std::string(static_cast<std::size_t>(-scale), '0');
  } else {
    const auto s = static_cast<std::size_t>(scale);
    if (digits.size() <= s) digits.insert(0, s - digits.size() + 1, '0');
    d.integer = digits.substr(0, digits.size() - s);
    d.fraction = digits.substr(digits.size() - s);
  }
  return fitted(d, scaled < 0, picture, formats);
}

std::optional<double> parse_number(std::string_view text, const NumberFormat& format) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0.0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = false, sign = false, dollar = false;
  std::size_t i = 0;
  // A sign and a dollar may come in either order.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '-' || c == '+') && !sign) {
      sign = true;
      negative = c == '-';
    } else if (c == '$' && !dollar) {
      dollar = true;
    } else {
      break;
    }
  }
  // The integer digits: the count since the last group separator tells
  // whether each separator stands where it belongs.
  std::string plain;
  bool grouped = false;
  int run = 0;
  for (; i < text.size() && text[i] != format.decimal; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain.push_back(c);
      ++run;
    } else if (c == format.group && c != '\0' && run > 0 && (grouped ? run == 3 : run <= 3)) {
      grouped = true;
      run = 0;
    } else {
      return std::nullopt;
    }
  }
  // Grouped thousands never begin with a zero ("0,001" is a decimal comma).
  if (grouped && (run != 3 || plain[0] == '0')) return std::nullopt;
  bool digit = !plain.empty();
  if (i < text.size()) {
    plain.push_back('.');
    for (++i; i < text.size(); ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') return std::nullopt;
      plain.push_back(c);
      digit = true;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0;
  const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace inv::rt
