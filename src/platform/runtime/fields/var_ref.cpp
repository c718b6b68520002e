/*
 * Reads and writes one variable through a typed pointer, as text, as a double or as an integer
 * scaled by a power of ten. Numeric text for the whole and decimal kinds goes through the scaled
 * form, which avoids binary rounding. For those kinds the two numeric writers treat a value that
 * does not fit differently: set_number moves it to the nearest bound, while set_scaled stores
 * nothing and returns false. limits gives callers the bounds in scaled form.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/runtime/fields/fields.h"
#include "platform/runtime/fields/number_text.h"

namespace inv::rt {

namespace {

// The range a whole-number variable holds.
struct Range {
  int64_t low, high;
};

// The shortest plain decimal text that reads back as v: what was typed or
// computed (1.005, not 1.00499999...).
std::string shortest(double v) {
  if (!std::isfinite(v)) return "0";
  // Fixed notation needs 309 digits for the largest double and over 320 decimals for the tiniest,
  // so a much smaller buffer would not do.
  std::array<char, 400> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed);
  return std::string(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
}

}  // namespace

std::string VarRef::text() const {
  switch (kind_) {
    case Kind::None:
      return {};
    case Kind::Chars:
      return padded_text(string_text(chars_), size_);
    case Kind::String:
      return *string_;
    case Kind::Real:
      return shortest(*static_cast<double*>(ptr_));
    case Kind::Decimal:
      return plain_number(*static_cast<int64_t*>(ptr_), decimals_);
    default:
      return std::to_string(scaled(0));
  }
}

void VarRef::set_text(std::string_view s) const {
  switch (kind_) {
    case Kind::None:
      return;
    case Kind::Chars:
      set_string_text(chars_, size_, s);
      return;
    case Kind::String:
      *string_ = size_ > 0 ? fitted_memo(s, size_) : std::string(s);
      return;
    case Kind::Real:
      if (auto v = parse_number(s)) set_number(*v);
      return;
    default:
      // The result of set_scaled is dropped, so a number out of range leaves the old value, just
      // as unreadable text does.
      if (auto v = read_scaled(s, decimals_)) set_scaled(*v, decimals_);
      return;
  }
}

double VarRef::number() const {
  switch (kind_) {
    case Kind::None:
      return 0;
    case Kind::Chars:
    case Kind::String:
      return parse_number(text()).value_or(0);
    case Kind::Byte:
      return *static_cast<uint8_t*>(ptr_);
    case Kind::Short:
      return *static_cast<int16_t*>(ptr_);
    case Kind::Long:
      return *static_cast<int32_t*>(ptr_);
    case Kind::Real:
      return *static_cast<double*>(ptr_);
    case Kind::Decimal:
      return static_cast<double>(*static_cast<int64_t*>(ptr_)) / static_cast<double>(power_of_ten(decimals_));
  }
  return 0;
}

void VarRef::set_number(double v) const {
  // Clamping comes before the caller's cast, because casting a double outside the target's range
  // is undefined. Halves round away from zero: 2.5 gives 3.
  auto whole = [v](double low, double high) { return std::clamp(std::round(std::isfinite(v) ? v : 0), low, high); };
  switch (kind_) {
    case Kind::None:
      return;
    case Kind::Chars:
    case Kind::String:
      set_text(shortest(v));
      return;
    case Kind::Byte:
      *static_cast<uint8_t*>(ptr_) = static_cast<uint8_t>(whole(0, 255));
      return;
    case Kind::Short:
      *static_cast<int16_t*>(ptr_) = static_cast<int16_t>(whole(-32768, 32767));
      return;
    case Kind::Long:
      *static_cast<int32_t*>(ptr_) = static_cast<int32_t>(whole(-2147483648.0, 2147483647.0));
      return;
    case Kind::Real:
      *static_cast<double*>(ptr_) = v;
      return;
    case Kind::Decimal: {
      // size_ counts all digits, decimals included. With size_ 5 and decimals_ 2 the limit is
      // 99999, so 1000 scales to 100000 and is stored as 99999, meaning 999.99.
      const double limit = static_cast<double>(power_of_ten(size_) - 1);
      const double s = std::round((std::isfinite(v) ? v : 0) * static_cast<double>(power_of_ten(decimals_)));
      *static_cast<int64_t*>(ptr_) = static_cast<int64_t>(std::clamp(s, -limit, limit));
      return;
    }
  }
}

int64_t VarRef::scaled(int scale) const {
  switch (kind_) {
    case Kind::Decimal: {
      const int64_t s = *static_cast<int64_t*>(ptr_);
      return scale >= decimals_ ? s * power_of_ten(scale - decimals_)
                                : divide_rounded(s, power_of_ten(decimals_ - scale));
    }
    case Kind::Chars:
    case Kind::String:
      return read_scaled(text(), scale).value_or(0);
    case Kind::Real: {
      // The shortest text supplies the decimal digits, so 1.005 is scaled from those and not from
      // its slightly smaller binary value.
      if (auto s = read_scaled(shortest(number()), scale)) return *s;
      // Where read_scaled gives nothing, the answer is 10^18 with the number's sign, one step
      // outside the default bounds of limits.
      return number() < 0 ? -power_of_ten(18) : power_of_ten(18);
    }
    default:
      return static_cast<int64_t>(number()) * power_of_ten(scale);
  }
}

std::pair<int64_t, int64_t> VarRef::limits(int scale) const {
  const int64_t unit = power_of_ten(scale);
  auto whole = [unit](int64_t low, int64_t high) { return std::pair<int64_t, int64_t>{low * unit, high * unit}; };
  switch (kind_) {
    case Kind::Byte: return whole(0, 255);
    case Kind::Short: return whole(-32768, 32767);
    case Kind::Long: return whole(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    case Kind::Decimal: {
      const int64_t limit = power_of_ten(size_) - 1;
      // A coarser scale cuts the limit instead of rounding it: 99999 with two decimals gives 9999
      // at scale 1, or 999.9, since 1000.0 would not fit.
      const int64_t high = scale >= decimals_ ? limit * power_of_ten(scale - decimals_)
                                              : limit / power_of_ten(decimals_ - scale);
      return {-high, high};
    }
    default: return {-(power_of_ten(18) - 1), power_of_ten(18) - 1};
  }
}

bool VarRef::set_scaled(int64_t value, int scale) const {
  auto set_whole = [&](Range r, auto* target) {
    // Rounding precedes the range test, so 255.4 still fits a Byte as 255.
    const int64_t w = divide_rounded(value, power_of_ten(scale));
    if (w < r.low || w > r.high) return false;
    *target = static_cast<std::remove_pointer_t<decltype(target)>>(w);
    return true;
  };
  switch (kind_) {
    case Kind::None:
      return false;
    case Kind::Chars:
    case Kind::String:
      set_text(plain_number(value, scale));
      return true;
    case Kind::Byte:
      return set_whole({0, 255}, static_cast<uint8_t*>(ptr_));
    case Kind::Short:
      return set_whole({-32768, 32767}, static_cast<int16_t*>(ptr_));
    case Kind::Long:
      return set_whole({std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
                       static_cast<int32_t*>(ptr_));
    case Kind::Real:
      *static_cast<double*>(ptr_) = static_cast<double>(value) / static_cast<double>(power_of_ten(scale));
      return true;
    case Kind::Decimal: {
      const int64_t limit = power_of_ten(size_) - 1;
      int64_t s;
      if (scale > decimals_) {
        s = divide_rounded(value, power_of_ten(scale - decimals_));
      } else {
        const int64_t factor = power_of_ten(decimals_ - scale);
        // Testing against the divided limit keeps the multiplication from overflowing. With limit
        // 99999 and factor 100, 999 passes and 1000 is refused.
        if (std::llabs(value) > limit / factor) return false;
        s = value * factor;
      }
      // Rounding can carry past the limit: 999.996 at scale 3 becomes 100000 at two decimals, one
      // more than 99999.
      if (std::llabs(s) > limit) return false;
      *static_cast<int64_t*>(ptr_) = s;
      return true;
    }
  }
  return false;
}

}  // namespace inv::rt
