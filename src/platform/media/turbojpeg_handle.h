#pragma once
// libturbojpeg's handles, released when they go.
#include <turbojpeg.h>

#include <memory>

namespace inv::media {

struct TurboJpegDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpeg = std::unique_ptr<void, TurboJpegDeleter>;

}  // namespace inv::media
