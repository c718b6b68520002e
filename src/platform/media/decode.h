#pragma once
// One way in for every kind a screen shows: the kind told from the content,
// then its decoder. Photos come upright and fitted to the box; a PDF gives
// the page asked for.
#include <cstdint>
#include <span>

#include "platform/media/decode_request.h"
#include "platform/media/decoded.h"
#include "platform/media/result.h"

namespace inv::media {

Result<Decoded> decode(std::span<const uint8_t> data, const DecodeRequest& request);

}  // namespace inv::media
