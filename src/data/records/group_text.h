#pragma once
// A GROUP of STRING fields read and written as one string: the parts' texts
// side by side, and a text cut into the parts (short text leaves the rest
// blank, long text is cut at the group's width).
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/records/record.h"

namespace inv::data::group {

template <int... N>
std::string join(const rt::Str<N>&... parts) {
  std::string text;
  text.reserve((N + ...));
  (text.append(parts.v, N), ...);
  return text;
}

template <int... N>
void split(std::string_view text, rt::Str<N>&... parts) {
  auto take = [&text](auto& part) {
    constexpr std::size_t width = std::remove_reference_t<decltype(part)>::size;
    part.assign(text.substr(0, width));
    text.remove_prefix(text.size() < width ? text.size() : width);
  };
  (take(parts), ...);
}

}  // namespace inv::data::group
