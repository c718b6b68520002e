#pragma once
// What a caller asks of a decoder: the box the picture is to fit, which page,
// the limits, and a way to stop a long read.
#include <functional>

#include "platform/media/limits.h"
#include "platform/media/scale.h"

namespace inv::media {

struct DecodeRequest {
  Box fit;        // the picture is made to fit this box (scale.h); empty: full size
  int page = 1;   // a PDF's page, 1 the first
  Limits limits;
  // Asked every tenth of a second while a reader in a child process works;
  // true stops it (Esc during a long run).
  std::function<bool()> stop;
};

}  // namespace inv::media
