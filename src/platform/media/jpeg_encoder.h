#pragma once
// Pictures written as JPEG (libturbojpeg), for embedding in PDFs.
#include <cstdint>
#include <vector>

#include "platform/media/image.h"
#include "platform/media/result.h"

namespace inv::media {

constexpr int JPEG_QUALITY = 85;

// Transparent parts are laid over white first (JPEG has no alpha).
Result<std::vector<uint8_t>> encode_jpeg(const Image& image, int quality = JPEG_QUALITY);

}  // namespace inv::media
