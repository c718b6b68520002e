#pragma once
// A PNG's header and chunks read without decoding: its dimensions and pixel
// format, its compressed data size, its EXIF block.
#include <cstdint>
#include <span>

namespace inv::media {

struct PngLayout {
  bool header = false;  // a well-formed IHDR as the first chunk
  int64_t width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  std::size_t image_bytes = 0;    // compressed data of every IDAT chunk
  std::span<const uint8_t> exif;  // an eXIf chunk before the image data

  // The size of the filtered rows the compressed data must inflate to.
  int64_t raw_bytes() const;
  // Whether the compressed data is too short for the declared dimensions:
  // deflate shrinks by a factor of 1032 at the very most.
  bool too_short() const;
};

PngLayout png_layout(std::span<const uint8_t> data);

}  // namespace inv::media
