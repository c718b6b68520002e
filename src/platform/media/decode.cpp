/*
 * Tells the kind of the data from its leading bytes and hands all of the data, with the request,
 * to the matching decoder. JPEG and PNG readers give a bare image, which is wrapped to count as
 * one page; HEIF and PDF readers give their own page count. A failure from a decoder passes
 * through unchanged.
 */
#include "platform/media/decode.h"

#include "platform/media/failures.h"
#include "platform/media/heif_decoder.h"
#include "platform/media/jpeg_decoder.h"
#include "platform/media/kind.h"
#include "platform/media/pdf_renderer.h"
#include "platform/media/png_decoder.h"

namespace inv::media {

namespace {

Result<Decoded> as_decoded(Result<Image> image) {
  if (!image) return image.failure();
  return Decoded{std::move(image).value(), 1};
}

}  // namespace

Result<Decoded> decode(std::span<const uint8_t> data, const DecodeRequest& request) {
  // The length is capped because first() must not be asked for more bytes than the span holds.
  switch (detect_kind(data.first(std::min(data.size(), HEAD_BYTES)))) {
    case Kind::Jpeg: return as_decoded(decode_jpeg(data, request));
    case Kind::Png: return as_decoded(decode_png(data, request));
    case Kind::Heif: return decode_heif(data, request);
    case Kind::Pdf: return render_pdf_page(data, request);
    case Kind::Other: break;
  }
  return not_viewable();
}

}  // namespace inv::media
