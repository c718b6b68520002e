#pragma once
// PNG pictures through cairo (libpng underneath), with their dimensions
// checked from the header before cairo allocates anything.
#include <cstdint>
#include <span>

#include "platform/media/decode_request.h"
#include "platform/media/image.h"
#include "platform/media/result.h"

namespace inv::media {

// The upright picture fitted to request.fit.
Result<Image> decode_png(std::span<const uint8_t> data, const DecodeRequest& request);

}  // namespace inv::media
