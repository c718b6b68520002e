/*
 * Walks a PNG's chunks in memory without inflating or checksumming them, noting the first chunk's
 * fields, the IDAT total and the first early eXIf. From these the size methods judge whether the
 * data could fill the declared picture.
 */
#include "platform/media/png_layout.h"

#include <cstring>

namespace inv::media {

namespace {

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

int channels(int colour_type) {
  switch (colour_type) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

}  // namespace

// Each row has one filter byte, then its pixels rounded up to whole bytes: 10 grey pixels of 1 bit
// take 1 + 2 = 3 bytes.
int64_t PngLayout::raw_bytes() const {
  const int64_t bits = width * channels(colour_type) * bit_depth;
  return height * (1 + (bits + 7) / 8);
}

bool PngLayout::too_short() const {
  // Each deflate block and the zlib wrapper add to the minimum; 1032 is the
  // ratio's bound for an endless run.
  return static_cast<int64_t>(image_bytes) * 1032 < raw_bytes();
}

PngLayout png_layout(std::span<const uint8_t> data) {
  PngLayout out;
  if (data.size() < 8 + 25 || std::memcmp(data.data(), "\x89PNG\r\n\x1A\n", 8) != 0) return out;
  std::size_t at = 8;
  bool image_seen = false;
  while (at + 12 <= data.size()) {
    const std::size_t length = be32(&data[at]);
    const uint8_t* type = &data[at + 4];
    // The loop condition keeps this subtraction from wrapping. A chunk that runs past the end
    // stops the walk, and what was gathered before it stands.
    if (length > data.size() - at - 12) break;
    const uint8_t* body = &data[at + 8];
    if (at == 8) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return out;
      out.width = be32(body);
      out.height = be32(body + 4);
      out.bit_depth = body[8];
      out.colour_type = body[9];
      out.header = channels(out.colour_type) > 0 && out.bit_depth > 0;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      image_seen = true;
      out.image_bytes += length;
    } else if (std::memcmp(type, "eXIf", 4) == 0 && !image_seen && out.exif.empty()) {
      // A view into data, so the caller's bytes must outlive it.
      out.exif = data.subspan(at + 8, length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + length;
  }
  return out;
}

}  // namespace inv::media
