#pragma once
// The outcome of reading one value from outside: the value, or why it
// cannot be taken (a sentence for the report of refused rows).
#include <string>

namespace inv::importing {

template <typename T>
struct Parsed {
  T value{};
  std::string error;  // empty when the value was taken

  bool ok() const { return error.empty(); }
  static Parsed refused(std::string why) { return Parsed{T{}, std::move(why)}; }
};

}  // namespace inv::importing
