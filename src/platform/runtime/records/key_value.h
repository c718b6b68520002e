#pragma once
// A key's value as the record-file service positions by it and compares it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace inv::rt {

// One value per key part: text (upper-cased and clipped by the service) or number.
using KeyPart = std::variant<std::string, int64_t>;
struct KeyValue {
  std::vector<KeyPart> parts;
};

}  // namespace inv::rt
