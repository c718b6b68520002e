#pragma once
// Pictures as cairo image surfaces, for drawing into PDFs and on screen.
// A surface that carries its JPEG as CAIRO_MIME_TYPE_JPEG data is embedded
// in a PDF as that JPEG, not as raw pixels, which keeps PDFs small.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/image.h"
#include "platform/media/jpeg_encoder.h"
#include "platform/media/result.h"

namespace inv::media {

// cairo's image surfaces are at most this wide and high.
constexpr int CAIRO_MAX_SIDE = 32767;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An ARGB32 surface (premultiplied, as cairo wants) with the image's pixels.
Result<Surface> image_surface(const Image& image);

// The pixels of an ARGB32 or RGB24 image surface (flushed) as an image.
Image image_from_surface(cairo_surface_t* surface);

// The same with jpeg, the image's pixels as JPEG, attached to it.
Result<Surface> jpeg_surface(const Image& image, std::vector<uint8_t> jpeg);

// The image encoded (jpeg_encoder.h), then as jpeg_surface.
Result<Surface> jpeg_surface(const Image& image, int quality = JPEG_QUALITY);

}  // namespace inv::media
