/*
 * Steps through a JPEG from marker to marker by the declared segment lengths, filling one
 * JpegLayout on the way. A frame header goes to read_frame; after a scan header entropy_length
 * measures the coded data, so that the walk resumes at the next marker. Broken or cut data stops
 * the walk early, keeping what was gathered, with ends still false. The two size estimates work
 * from those numbers alone.
 */
#include "platform/media/jpeg_layout.h"

#include <algorithm>
#include <cstring>

namespace inv::media {

namespace {

bool is_frame(uint8_t marker) {
  // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void read_frame(JpegLayout& out, uint8_t marker, std::span<const uint8_t> body) {
  // The first frame wins: a later one never replaces the dimensions already read.
  if (out.frame || body.size() < 6) return;
  out.frame = true;
  out.precision = body[0];
  out.height = (body[1] << 8) | body[2];
  out.width = (body[3] << 8) | body[4];
  const int count = body[5];
  for (int i = 0; i < count && 6 + 3 * i + 2 < static_cast<int>(body.size()); ++i) {
    // High four bits are h, low four v: 0x21 gives 2 and 1. A zero is raised to 1, or
    // coefficient_bytes would count nothing for the component.
    const uint8_t factors = body[static_cast<std::size_t>(6 + 3 * i + 1)];
    out.components.push_back({std::max(1, factors >> 4), std::max(1, factors & 15)});
  }
  const int type = marker & 0x0F;  // 0-3 Huffman, 5-7 differential, 9-15 arithmetic
  out.progressive = type == 2 || type == 6 || type == 10 || type == 14;
  out.arithmetic = type >= 9;
  out.lossless = type == 3 || type == 7 || type == 11 || type == 15;
}

// The length of the coded data that starts at `at`: up to the next marker
// that is not a stuffed zero or a restart.
std::size_t entropy_length(std::span<const uint8_t> data, std::size_t at) {
  std::size_t i = at;
  while (i + 1 < data.size()) {
    if (data[i] == 0xFF) {
      const uint8_t next = data[i + 1];
      if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
    }
    ++i;
  }
  // No marker follows, so the last byte belongs to the coded data too.
  if (i + 1 >= data.size()) i = data.size();
  return i - at;
}

}  // namespace

std::size_t JpegLayout::coefficient_bytes() const {
  int hmax = 1, vmax = 1;
  for (const auto& c : components) hmax = std::max(hmax, c.h), vmax = std::max(vmax, c.v);
  std::size_t total = 0;
  for (const auto& c : components) {
    // Rounded up to whole blocks: at width 100 and hmax 2, h = 2 gives 215 / 16 = 13 columns, h =
    // 1 gives 115 / 16 = 7.
    const std::size_t cols = (static_cast<std::size_t>(width) * c.h + hmax * 8 - 1) / (hmax * 8);
    const std::size_t rows = (static_cast<std::size_t>(height) * c.v + vmax * 8 - 1) / (vmax * 8);
    total += cols * rows * 64 * 2;
  }
  return total;
}

bool JpegLayout::too_short() const {
  if (arithmetic) return false;
  // 100 x 100 pixels make 13 x 13 = 169 blocks, so 21 coded bytes (168 bits) are too short and 22
  // pass.
  const std::size_t blocks = ((static_cast<std::size_t>(width) + 7) / 8) * ((static_cast<std::size_t>(height) + 7) / 8);
  return entropy_bytes * 8 < blocks;
}

JpegLayout jpeg_layout(std::span<const uint8_t> data) {
  JpegLayout out;
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return out;
  std::size_t at = 2;
  while (at < data.size()) {
    if (data[at] != 0xFF) {  // junk between segments: find the next marker
      ++at;
      continue;
    }
    while (at < data.size() && data[at] == 0xFF) ++at;  // fill bytes
    if (at >= data.size()) break;
    const uint8_t marker = data[at++];
    if (marker == 0xD9) {
      out.ends = true;
      break;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (at + 2 > data.size()) break;
    const std::size_t length = (std::size_t{data[at]} << 8) | data[at + 1];
    // The length counts its own two bytes; below 2, the subtraction for body would wrap around.
    if (length < 2 || at + length > data.size()) break;
    const auto body = data.subspan(at + 2, length - 2);
    at += length;
    if (is_frame(marker)) {
      read_frame(out, marker, body);
    } else if (marker == 0xE1 && out.exif.empty() && body.size() >= 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0) {
      out.exif = body;
    } else if (marker == 0xDA) {
      ++out.scans;
      const std::size_t coded = entropy_length(data, at);
      out.entropy_bytes += coded;
      at += coded;
    }
  }
  return out;
}

}  // namespace inv::media
