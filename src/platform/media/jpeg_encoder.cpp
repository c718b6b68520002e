/*
 * Compresses an RGBA picture to JPEG bytes in memory with 4:2:0 chroma subsampling, laying it over
 * white first and copying the result into a vector.
 */
#include "platform/media/jpeg_encoder.h"

#include <memory>

#include "platform/media/failures.h"
#include "platform/media/turbojpeg_handle.h"

namespace inv::media {

namespace {

struct TjBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

Result<std::vector<uint8_t>> encode_jpeg(const Image& image, int quality) {
  if (image.empty()) return damaged(Kind::Jpeg);
  TurboJpeg tj(tjInitCompress());
  if (!tj) return reader_failed(Kind::Jpeg);
  Image spare;
  const Image& source = opaque(image, {255, 255, 255}, spare);
  unsigned char* raw = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj.get(), source.rgba.data(), source.width, static_cast<int>(source.stride()),
                             source.height, TJPF_RGBA, &raw, &size, TJSAMP_420, quality, 0);
  // libturbojpeg allocates the output itself, since raw starts null; taking ownership before rc is
  // looked at frees it on the failure path as well.
  std::unique_ptr<unsigned char, TjBufferDeleter> buffer(raw);
  if (rc != 0 || !raw) return needs_too_much_memory(Kind::Jpeg);
  return std::vector<uint8_t>(raw, raw + size);
}

}  // namespace inv::media
