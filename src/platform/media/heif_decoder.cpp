/*
 * Decodes the primary picture of a HEIF file with libheif and scales it to the requested box. The
 * public entry runs the work in a child process, and the work itself goes from the input check
 * through opening the file and checking its sizes to decoding, copying and scaling. Sizes are
 * checked against the limits at each stage, before the memory that depends on them is taken. Each
 * libheif object is put in an owning pointer once obtained, so early returns release it.
 */
#include "platform/media/heif_decoder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/media/failures.h"
#include "platform/media/isolated.h"

namespace inv::media {

namespace {

struct ContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
  void operator()(heif_image* i) const { heif_image_release(i); }
};

// libheif's init and deinit are counted; one pair around the whole read.
struct HeifLibrary {
  HeifLibrary() { heif_init(nullptr); }
  ~HeifLibrary() { heif_deinit(); }
  HeifLibrary(const HeifLibrary&) = delete;
  HeifLibrary& operator=(const HeifLibrary&) = delete;
};

// Sorts libheif's errors into the few the user is told about; any code not listed counts as
// damage.
Failure failure_of(heif_error error) {
  switch (error.code) {
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
    case heif_error_Plugin_loading_error:
      return unsupported(Kind::Heif, "its kind of HEIF picture is not one this program reads");
    case heif_error_Memory_allocation_error: return needs_too_much_memory(Kind::Heif);
    default: break;
  }
  // A security limit is reported as a subcode, under differing main codes, so it is tested after
  // the switch.
  if (error.subcode == heif_suberror_Security_limit_exceeded) return needs_too_much_memory(Kind::Heif);
  return damaged(Kind::Heif);
}

}  // namespace

// Needs no child itself, but then a crash or runaway read inside libheif would hit the calling
// process.
Result<Decoded> decode_heif_here(std::span<const uint8_t> data, const DecodeRequest& request) {
  const Kind kind = Kind::Heif;
  const Limits& limits = request.limits;
  if (auto f = check_input(kind, data.size(), limits)) return *f;
  // Declared before the context, handle and picture, so it is destroyed after them and libheif is
  // shut down last.
  HeifLibrary library;
  std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
  if (!context) return needs_too_much_memory(kind);
  // libheif refuses pictures wider or higher than this while it reads the
  // file's boxes, before it decodes anything.
  heif_context_set_maximum_image_size_limit(context.get(), limits.max_side);
  // libheif reads straight from data, which must therefore stay in place as long as the context
  // lives.
  heif_error error = heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr);
  if (error.code != heif_error_Ok) return failure_of(error);
  // Only counted: the primary picture is decoded, whatever the number.
  const int pages = heif_context_get_number_of_top_level_images(context.get());
  heif_image_handle* raw_handle = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &raw_handle);
  if (error.code != heif_error_Ok) return failure_of(error);
  std::unique_ptr<heif_image_handle, HandleDeleter> handle(raw_handle);

  // The size the file declares for the primary picture, then its size after
  // cropping and rotation, which is what decoding makes.
  const int64_t stored_w = heif_image_handle_get_ispe_width(handle.get());
  const int64_t stored_h = heif_image_handle_get_ispe_height(handle.get());
  // A file may declare no usable size; the check is then left to the size after cropping and
  // rotation.
  if (stored_w > 0 && stored_h > 0)
    if (auto f = check_decoded(kind, stored_w, stored_h, limits)) return *f;
  const int width = heif_image_handle_get_width(handle.get()), height = heif_image_handle_get_height(handle.get());
  if (auto f = check_decoded(kind, width, height, limits)) return *f;
  heif_image* raw_image = nullptr;
  // Asking for interleaved RGBA gives the byte order Image uses, so rows can be copied without
  // converting pixels.
  error = heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
  if (error.code != heif_error_Ok) return failure_of(error);
  std::unique_ptr<heif_image, ImageDeleter> picture(raw_image);
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(picture.get(), heif_channel_interleaved, &stride);
  const int out_w = heif_image_get_primary_width(picture.get()), out_h = heif_image_get_primary_height(picture.get());
  // A stride shorter than a row of four-byte pixels would make the copy below read past the rows.
  if (!pixels || out_w <= 0 || out_h <= 0 || stride < out_w * 4) return damaged(kind);
  // The picture actually made is checked again, since its size need not match what the handle
  // announced.
  if (auto f = check_decoded(kind, out_w, out_h, limits)) return *f;

  Image image = Image::sized(out_w, out_h);
  // Rows are copied singly because libheif may pad them: at width 101 a row holds 404 bytes, while
  // the stride can be larger.
  for (int y = 0; y < out_h; ++y)
    std::memcpy(image.row(y), pixels + static_cast<std::ptrdiff_t>(y) * stride, image.stride());
  // Frees libheif's full-size copy before scaling, which may need memory for another picture.
  picture.reset();
  // The count is kept at 1 or more, as a picture was decoded.
  return Decoded{scale_to_fit(std::move(image), request.fit), std::max(1, pages)};
}

Result<Decoded> decode_heif(std::span<const uint8_t> data, const DecodeRequest& request) {
  // Capturing by reference works because the child is a fork with its own copy of this memory, and
  // the call returns only after the child is done with.
  return run_isolated(Kind::Heif, [&] { return decode_heif_here(data, request); }, request);
}

}  // namespace inv::media
