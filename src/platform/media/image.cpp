/*
 * Allocates pictures and removes their transparency by blending onto a plain background. Pictures
 * that are already opaque are used as they are, which spares a copy.
 */
#include "platform/media/image.h"

namespace inv::media {

Image Image::sized(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  // The sides are widened before multiplying, since the product could overflow int.
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return image;
}

bool Image::opaque() const {
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

void flatten(Image& image, Rgb background) {
  const uint8_t under[3] = {background.r, background.g, background.b};
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    if (a == 255) continue;
    // Blends with rounding: colour 100 at alpha 128 over 255 gives (12800 + 32385 + 127) / 255 =
    // 177.
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + under[c] * (255 - a) + 127) / 255);
    image.rgba[i + 3] = 255;
  }
}

// The result refers to image or spare, so both must outlive its use; spare is untouched when image
// is opaque.
const Image& opaque(const Image& image, Rgb background, Image& spare) {
  if (image.opaque()) return image;
  spare = image;
  flatten(spare, background);
  return spare;
}

}  // namespace inv::media
