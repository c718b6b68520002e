#include "platform/media/png_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/media/cairo_surface.h"
#include "platform/media/failures.h"
#include "platform/media/orientation.h"
#include "platform/media/png_layout.h"

namespace inv::media {

namespace {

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
  Surface surface(
      cairo_image_surface_create_from_png_stream(read_chunk, &reader));
  // cairo reports every libpng error as "no memory"; the size was checked
  // above, so a failure here is the file's.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return damaged(kind);
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return unsupported(kind, "its pixel format");
  cairo_surface_flush(surface.get());
  Image image = image_from_surface(surface.get());
  surface.reset();
  return scale_to_fit(orient(std::move(image), exif_orientation(layout.exif)), request.fit);
}

}  // namespace inv::media
