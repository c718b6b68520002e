#pragma once
// The one picture type every decoder gives and every drawer takes: 8-bit
// red, green, blue and alpha per pixel (alpha not premultiplied), rows top
// to bottom without padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace inv::media {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  // Allocates without clearing; the caller has checked the size (limits.h).
  static Image sized(int width, int height);

  bool empty() const { return width <= 0 || height <= 0; }
  std::size_t stride() const { return static_cast<std::size_t>(width) * 4; }
  uint8_t* row(int y) { return rgba.data() + static_cast<std::size_t>(y) * stride(); }
  const uint8_t* row(int y) const { return rgba.data() + static_cast<std::size_t>(y) * stride(); }
  const uint8_t* pixel(int x, int y) const { return row(y) + static_cast<std::size_t>(x) * 4; }
  bool opaque() const;
};

// The image laid over a plain background, every pixel made opaque (for JPEG,
// which has no alpha, and for terminals).
void flatten(Image& image, Rgb background);
// The image itself when it is opaque, else a flattened copy kept in spare.
const Image& opaque(const Image& image, Rgb background, Image& spare);

}  // namespace inv::media
