#include "platform/media/png_decoder.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/media/failures.h"
#include "platform/media/orientation.h"
#include "platform/media/png_layout.h"

namespace inv::media {

namespace {

// cairo's image surfaces are at most this wide and high.
constexpr int CAIRO_MAX_SIDE = 32767;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

struct Reader {
  std::span<const uint8_t> data;
  std::size_t at = 0;
};

cairo_status_t read_chunk(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (length > r->data.size() - r->at) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data.data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// cairo's native-endian ARGB words, premultiplied, to straight RGBA bytes.
Image from_surface(cairo_surface_t* surface) {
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
      const unsigned a = alpha ? p >> 24 : 255;
      const unsigned c[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
      for (int i = 0; i < 3; ++i) dst[i] = static_cast<uint8_t>(a == 0 ? 0 : std::min(255u, (c[i] * 255 + a / 2) / a));
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  return image;
}

}  // namespace

Result<Image> decode_png(std::span<const uint8_t> data, const DecodeRequest& request) {
  const Kind kind = Kind::Png;
  Limits limits = request.limits;
  if (auto f = check_input(kind, data.size(), limits)) return *f;
  const PngLayout layout = png_layout(data);
  if (!layout.header) return damaged(kind);
  limits.max_side = std::min(limits.max_side, CAIRO_MAX_SIDE);
  // Without scaled decoding the whole picture is made: the declared size is
  // the decoded size.
  if (auto f = check_decoded(kind, layout.width, layout.height, limits)) return *f;
  if (layout.too_short()) return damaged(kind);

  Reader reader{data};
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create_from_png_stream(read_chunk, &reader));
  // cairo reports every libpng error as "no memory"; the size was checked
  // above, so a failure here is the file's.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return damaged(kind);
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return unsupported(kind, "its pixel format");
  cairo_surface_flush(surface.get());
  Image image = from_surface(surface.get());
  surface.reset();
  return scale_to_fit(orient(std::move(image), exif_orientation(layout.exif)), request.fit);
}

}  // namespace inv::media
