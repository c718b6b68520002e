#pragma once
// Fitting pictures into boxes, keeping their shape; pictures are made
// smaller, never larger.
#include "platform/media/image.h"

namespace inv::media {

// A size in pixels; an empty box (either side 0 or less) means "as large as
// the picture is".
struct Box {
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Box&) const = default;
};

// The largest size of the same shape as width x height that fits the box,
// at most width x height itself, each side at least 1.
Box fit_size(int width, int height, Box box);

// The image made as small as fit_size says, each pixel the average of the
// area it covers (in premultiplied alpha); the image itself when it fits.
Image scale_to_fit(Image image, Box box);

}  // namespace inv::media
