#pragma once
// Looking at raw file bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace inv::media {

// Whether bytes hold magic at offset at.
inline bool starts_with(std::span<const uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
  if (bytes.size() < at || bytes.size() - at < magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
}

}  // namespace inv::media
