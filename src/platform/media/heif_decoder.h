#pragma once
// HEIC and other HEIF photos through libheif, in a child process of their own
// (isolated.h) with libheif's own size limit set. libheif turns them upright
// by the file's rotation and mirroring boxes, which take the place of EXIF
// orientation in this format.
#include <cstdint>
#include <span>

#include "platform/media/decode_request.h"
#include "platform/media/decoded.h"
#include "platform/media/result.h"

namespace inv::media {

// The primary picture fitted to request.fit; pages is the number of
// pictures the file holds.
Result<Decoded> decode_heif(std::span<const uint8_t> data, const DecodeRequest& request);

// The same work in this process, without a child: what the child runs.
Result<Decoded> decode_heif_here(std::span<const uint8_t> data, const DecodeRequest& request);

}  // namespace inv::media
