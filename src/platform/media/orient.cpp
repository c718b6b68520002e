/*
 * Turns a stored picture upright by filling a new one pixel by pixel, looking up for each target
 * position the stored pixel that belongs there.
 */
#include <cstring>

#include "platform/media/orientation.h"

namespace inv::media {

// Relies on the EXIF numbering: values 5 to 8 are the ones that exchange rows and columns.
bool swaps_sides(Orientation o) { return static_cast<int>(o) >= 5; }

Image orient(Image image, Orientation o) {
  if (o == Orientation::Upright || image.empty()) return image;
  const int w = image.width, h = image.height;
  Image out = swaps_sides(o) ? Image::sized(h, w) : Image::sized(w, h);
  // For each pixel (x, y) of the upright picture, the stored pixel it shows.
  for (int y = 0; y < out.height; ++y) {
    uint8_t* dst = out.row(y);
    for (int x = 0; x < out.width; ++x, dst += 4) {
      int sx = x, sy = y;
      switch (o) {
        case Orientation::Upright: break;
        case Orientation::MirrorAcross: sx = w - 1 - x; break;
        case Orientation::Turn180: sx = w - 1 - x, sy = h - 1 - y; break;
        case Orientation::MirrorDown: sy = h - 1 - y; break;
        case Orientation::Transpose: sx = y, sy = x; break;
        // A stored 4 x 3 picture becomes 3 x 4; its new top-left pixel is the stored (0, 2), the
        // old bottom-left.
        case Orientation::TurnRight: sx = y, sy = h - 1 - x; break;
        case Orientation::Transverse: sx = w - 1 - y, sy = h - 1 - x; break;
        case Orientation::TurnLeft: sx = w - 1 - y, sy = x; break;
      }
      std::memcpy(dst, image.pixel(sx, sy), 4);
    }
  }
  return out;
}

}  // namespace inv::media
