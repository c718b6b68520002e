#pragma once
// JPEG photos through libturbojpeg, decoded at 1/2, 1/4 or 1/8 of their size
// when they are to be shown small, and turned upright by their EXIF
// orientation.
#include <cstdint>
#include <span>

#include "platform/media/decode_request.h"
#include "platform/media/image.h"
#include "platform/media/result.h"

namespace inv::media {

// The upright picture fitted to request.fit.
Result<Image> decode_jpeg(std::span<const uint8_t> data, const DecodeRequest& request);

}  // namespace inv::media
