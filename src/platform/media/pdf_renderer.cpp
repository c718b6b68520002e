/*
 * Draws one page of a PDF into a picture. render_pdf_page hands the work to a child process, where
 * render_pdf_page_here opens the document, checks the page number, picks a pixel size with
 * page_pixels and has poppler draw through cairo onto a white surface. The size is checked before
 * the surface is created, and the picture goes back with the page count.
 */
#include "platform/media/pdf_renderer.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/media/cairo_surface.h"
#include "platform/media/failures.h"
#include "platform/media/isolated.h"

namespace inv::media {

namespace {

struct GObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
struct BytesDeleter {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};
struct ErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Pixels for a page of width x height points: fitted to the box, or at the
// default resolution, then made smaller while over the limits.
Box page_pixels(double width, double height, const DecodeRequest& request) {
  // PDF points are 1/72 inch: at 150 per inch a 595 x 842 page comes out as 1239 x 1754 pixels.
  double scale = PDF_DEFAULT_DPI / 72;
  if (!request.fit.empty()) scale = std::min(request.fit.width / width, request.fit.height / height);
  const double most_side = std::min(request.limits.max_side, CAIRO_MAX_SIDE);
  // The square root turns the pixel limit into a scale: 50 million pixels for a 1000 x 2000 page
  // allow at most sqrt(25) = 5.
  scale = std::min({scale, most_side / width, most_side / height,
                    std::sqrt(static_cast<double>(request.limits.max_decoded_pixels) / (width * height))});
  return {std::max(1, static_cast<int>(std::floor(width * scale))),
          std::max(1, static_cast<int>(std::floor(height * scale)))};
}

}  // namespace

Result<Decoded> render_pdf_page_here(std::span<const uint8_t> data, const DecodeRequest& request) {
  const Kind kind = Kind::Pdf;
  if (auto f = check_input(kind, data.size(), request.limits)) return *f;
  // The bytes are not copied, so data has to outlive the document.
  std::unique_ptr<GBytes, BytesDeleter> bytes(g_bytes_new_static(data.data(), data.size()));
  GError* raw_error = nullptr;
  std::unique_ptr<PopplerDocument, GObjectDeleter> document(
      poppler_document_new_from_bytes(bytes.get(), nullptr, &raw_error));
  std::unique_ptr<GError, ErrorDeleter> error(raw_error);
  if (!document) {
    if (error && error->domain == POPPLER_ERROR && error->code == POPPLER_ERROR_ENCRYPTED) return password_protected();
    return damaged(kind);
  }
  const int pages = poppler_document_get_n_pages(document.get());
  if (pages <= 0) return damaged(kind);
  if (request.page < 1 || request.page > pages) return no_such_page(request.page, pages);
  // Poppler counts pages from 0, requests from 1.
  std::unique_ptr<PopplerPage, GObjectDeleter> page(poppler_document_get_page(document.get(), request.page - 1));
  if (!page) return damaged(kind);
  double width = 0, height = 0;
  poppler_page_get_size(page.get(), &width, &height);
  // page_pixels divides by both sides, so zero, negative and non-finite sizes must stop here.
  if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1) return damaged(kind);

  const Box size = page_pixels(width, height, request);
  if (auto f = check_decoded(kind, size.width, size.height, request.limits)) return *f;
  Surface surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return needs_too_much_memory(kind);
  {
    // The block ends the context before the surface's pixels are read.
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // Each axis has its own factor because the pixel sizes were rounded down separately; the page
    // then fills the surface exactly.
    cairo_scale(cr.get(), size.width / width, size.height / height);
    poppler_page_render(page.get(), cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return damaged(kind);
  }
  cairo_surface_flush(surface.get());
  return Decoded{image_from_surface(surface.get()), pages};
}

Result<Decoded> render_pdf_page(std::span<const uint8_t> data, const DecodeRequest& request) {
  return run_isolated(Kind::Pdf, [&] { return render_pdf_page_here(data, request); }, request);
}

}  // namespace inv::media
