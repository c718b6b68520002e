#pragma once
// How attached files are kept: in parts of PART_BYTES, so that no row of the
// database holds more, and at most MAX_FILE_BYTES each (the largest photo,
// scan or PDF that the program still shows and prints).
#include <cstdint>
#include <string>

namespace inv::attachments {

constexpr int64_t PART_BYTES = 256 * 1024;
constexpr int64_t MAX_FILE_BYTES = int64_t{256} << 20;

// A size for people: "812 bytes", "45.2 kB", "3.1 MB" (1 kB is 1024 bytes).
std::string size_text(int64_t bytes);

}  // namespace inv::attachments
