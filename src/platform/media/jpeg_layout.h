#pragma once
// A JPEG's segments walked without decoding: its frame, its scans, its EXIF
// block, whether it ends. Enough to refuse a hostile file before any pixel
// memory is taken.
#include <cstdint>
#include <span>
#include <vector>

namespace inv::media {

struct JpegLayout {
  struct Component {
    int h = 1, v = 1;  // sampling factors
  };
  bool frame = false;       // a start-of-frame segment was found
  int precision = 0;        // bits per sample
  bool lossless = false;
  int width = 0, height = 0;
  std::vector<Component> components;
  bool progressive = false;
  bool arithmetic = false;  // arithmetic rather than Huffman coding
  int scans = 0;
  std::size_t entropy_bytes = 0;  // coded data of every scan together
  std::span<const uint8_t> exif;  // the first APP1 "Exif" segment's payload
  bool ends = false;        // an end-of-image marker closes the data

  // libjpeg keeps every coefficient of the whole picture when the data comes
  // in more than one scan: two bytes for each of 64 per 8 x 8 block.
  std::size_t coefficient_bytes() const;
  // Whether the coded data is too short for the declared dimensions: with
  // Huffman coding every block of the first component takes a bit at least.
  bool too_short() const;
};

// Empty frame when data is not a JPEG at all.
JpegLayout jpeg_layout(std::span<const uint8_t> data);

}  // namespace inv::media
