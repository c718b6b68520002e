/*
 * Converts pictures between RGBA bytes with straight alpha and cairo's 32-bit pixels with
 * premultiplied alpha. The JPEG variants build the pixel surface first and then attach the encoded
 * bytes to it, so drawing still has pixels to work from. Failures come back as results, and a
 * surface is freed by its owning pointer.
 */
#include "platform/media/cairo_surface.h"

#include <algorithm>

#include "platform/media/failures.h"

namespace inv::media {

Result<Surface> image_surface(const Image& image) {
  if (image.empty()) return damaged(Kind::Other);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
  // cairo reports failure through the surface's status, not a null pointer; sides it cannot take
  // also end here.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return needs_too_much_memory(Kind::Other);
  cairo_surface_flush(surface.get());
  unsigned char* base = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < image.height; ++y) {
    auto* dst = reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
    const uint8_t* src = image.row(y);
    for (int x = 0; x < image.width; ++x, src += 4) {
      const uint32_t a = src[3];
      // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) / 255
      // = 100.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      dst[x] = (a << 24) | (pre(src[0]) << 16) | (pre(src[1]) << 8) | pre(src[2]);
    }
  }
  // cairo must be told that the pixels were written directly, or it may go on using what it cached
  // before.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

Image image_from_surface(cairo_surface_t* surface) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  const unsigned char* base = cairo_image_surface_get_data(surface);
  Image image = Image::sized(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
    uint8_t* dst = image.row(y);
    for (int x = 0; x < w; ++x, dst += 4) {
      const uint32_t p = src[x];
      // The top byte of an RGB24 pixel is undefined, so it must not be read as alpha.
      const unsigned a = alpha ? p >> 24 : 255;
      const unsigned c[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
      // Undoes the premultiplying with rounding: 100 at alpha 128 gives 199, so a stored 200 can
      // come back one lower. Alpha 0 has no colour to recover and would divide by zero; the cap
      // handles a colour above its alpha.
      for (int i = 0; i < 3; ++i) dst[i] = static_cast<uint8_t>(a == 0 ? 0 : std::min(255u, (c[i] * 255 + a / 2) / a));
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  return image;
}

Result<Surface> jpeg_surface(const Image& image, std::vector<uint8_t> jpeg) {
  auto surface = image_surface(image);
  if (!surface) return surface;
  // On the heap because cairo keeps the pointer without copying the bytes; its callback deletes
  // the vector when the surface drops the data.
  auto* held = new std::vector<uint8_t>(std::move(jpeg));
  const cairo_status_t status = cairo_surface_set_mime_data(
      surface.value().get(), CAIRO_MIME_TYPE_JPEG, held->data(), held->size(),
      [](void* data) { delete static_cast<std::vector<uint8_t>*>(data); }, held);
  // cairo does not run the callback when attaching fails, so the vector is still ours to delete.
  if (status != CAIRO_STATUS_SUCCESS) {
    delete held;
    return needs_too_much_memory(Kind::Jpeg);
  }
  return surface;
}

Result<Surface> jpeg_surface(const Image& image, int quality) {
  auto jpeg = encode_jpeg(image, quality);
  if (!jpeg) return jpeg.failure();
  return jpeg_surface(image, std::move(jpeg).value());
}

}  // namespace inv::media
