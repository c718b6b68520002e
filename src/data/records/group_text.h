#pragma once
// A GROUP of STRING fields read and written as one string: the parts' texts
// side by side, each padded to its cells, and a text cut into the parts
// (short text leaves the rest blank, long text is cut at the group's width;
// a wide character that does not fit the end of a part goes to the next).
#include <string>
#include <string_view>

#include "platform/runtime/records/record.h"

namespace inv::data::group {

template <int... N>
std::string join(const rt::Str<N>&... parts) {
  std::string text;
  text.reserve((N + ...));
  (text.append(parts.str()), ...);
  return text;
}

template <int... N>
void split(std::string_view text, rt::Str<N>&... parts) {
  (parts.take_from(text), ...);
}

}  // namespace inv::data::group
