#pragma once
// A key's value as the record-file service positions by it and compares it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace inv::rt {

// One value per key part: text or number. Text given by a caller is made
// into the form the file compares (its collation key) by the service; a
// value the file gave (a buffer's key value, a key read with a record) is in
// that form already and says so, as that form cannot be made again from itself.
using KeyPart = std::variant<std::string, int64_t>;
struct KeyValue {
  std::vector<KeyPart> parts;
  bool normalised = false;
};

}  // namespace inv::rt
