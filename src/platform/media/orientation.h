#pragma once
// Photos stored sideways or mirrored, as cameras note in EXIF, turned upright.
#include <cstdint>
#include <span>

#include "platform/media/image.h"

namespace inv::media {

// The EXIF orientation values: how the stored picture is to be turned to be
// seen upright.
enum class Orientation : uint8_t {
  Upright = 1,
  MirrorAcross = 2,  // flipped left to right
  Turn180 = 3,
  MirrorDown = 4,    // flipped top to bottom
  Transpose = 5,     // mirrored along the top-left to bottom-right diagonal
  TurnRight = 6,     // to be turned 90 degrees clockwise
  Transverse = 7,    // mirrored along the other diagonal
  TurnLeft = 8,      // to be turned 90 degrees anticlockwise
};

// Whether the upright picture has width and height swapped.
bool swaps_sides(Orientation o);

// The orientation an EXIF block gives ("Exif\0\0" and a TIFF header, as in a
// JPEG's APP1 segment, or the TIFF header alone, as in a PNG's eXIf chunk);
// Upright when it has none or is damaged.
Orientation exif_orientation(std::span<const uint8_t> exif);

// The picture turned as the orientation says.
Image orient(Image image, Orientation o);

}  // namespace inv::media
