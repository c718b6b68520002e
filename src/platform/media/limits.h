#pragma once
// How much a decoder may take on. Everything is checked against these before
// anything is allocated for the picture, so a small file that declares huge
// dimensions (a decompression bomb) is refused with a message.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/media/kind.h"
#include "platform/media/result.h"

namespace inv::media {

struct Limits {
  std::size_t max_input_bytes = std::size_t{256} << 20;
  int max_side = 65535;                    // width or height the file declares
  int64_t max_pixels = 200'000'000;        // width x height the file declares
  int64_t max_decoded_pixels = 50'000'000; // of the picture a decoder makes (after scaling)
  std::size_t max_work_bytes = std::size_t{1} << 30;  // a decoder's own working memory
  int time_limit_ms = 10'000;              // for the readers that run in a child process
};

// Whether a file of input_bytes may be read at all.
std::optional<Failure> check_input(Kind kind, std::size_t input_bytes, const Limits& limits);
// Whether the dimensions a file declares are within the limits.
std::optional<Failure> check_declared(Kind kind, int64_t width, int64_t height, const Limits& limits);
// Whether a picture of this size may be made.
std::optional<Failure> check_decoded(Kind kind, int64_t width, int64_t height, const Limits& limits);

}  // namespace inv::media
