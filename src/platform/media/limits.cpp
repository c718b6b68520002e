/*
 * Compares sizes with the limits before a decoder commits memory; each check gives the failure to
 * report, or nullopt when the size is acceptable.
 */
#include "platform/media/limits.h"

#include "platform/media/failures.h"

namespace inv::media {

std::optional<Failure> check_input(Kind kind, std::size_t input_bytes, const Limits& limits) {
  if (input_bytes > limits.max_input_bytes) return file_too_large(kind, input_bytes, limits.max_input_bytes);
  return std::nullopt;
}

std::optional<Failure> check_declared(Kind kind, int64_t width, int64_t height, const Limits& limits) {
  if (width <= 0 || height <= 0) return damaged(kind);
  if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels)
    return too_many_pixels(kind, width, height);
  return std::nullopt;
}

std::optional<Failure> check_decoded(Kind kind, int64_t width, int64_t height, const Limits& limits) {
  if (auto declared = check_declared(kind, width, height, limits)) return declared;
  // The stricter limit, for pixels really made: by default 10000 x 6000 passes as a declared size
  // but is refused here, 60 million being over 50 million.
  if (width * height > limits.max_decoded_pixels) return too_many_pixels(kind, width, height);
  return std::nullopt;
}

}  // namespace inv::media
