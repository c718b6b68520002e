#pragma once
// A PDF's page drawn into a picture with poppler-glib and cairo, in a child
// process of its own (isolated.h): a hostile document can neither crash the
// program nor keep it waiting past the time limit.
#include <cstdint>
#include <span>

#include "platform/media/decode_request.h"
#include "platform/media/decoded.h"
#include "platform/media/result.h"

namespace inv::media {

// Pixels per inch when the request gives no box.
constexpr double PDF_DEFAULT_DPI = 150;

// Page request.page drawn on white to fit request.fit (or at the default
// resolution); pages is the document's page count.
Result<Decoded> render_pdf_page(std::span<const uint8_t> data, const DecodeRequest& request);

// The same work in this process, without a child: what the child runs.
Result<Decoded> render_pdf_page_here(std::span<const uint8_t> data, const DecodeRequest& request);

}  // namespace inv::media
