#include "platform/media/jpeg_decoder.h"

#include "platform/media/failures.h"
#include "platform/media/jpeg_layout.h"
#include "platform/media/orientation.h"
#include "platform/media/turbojpeg_handle.h"

namespace inv::media {

namespace {

// The smallest of libjpeg's scales that still covers `want`, then larger
// reductions while the result is over the decoded-pixel limit.
tjscalingfactor choose_scale(int width, int height, Box want, int64_t most_pixels) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  auto pixels = [&](tjscalingfactor f) { return int64_t{TJSCALED(width, f)} * TJSCALED(height, f); };
  // Factors come largest first; keep the last one (at most 1/1) that covers.
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    if (TJSCALED(width, f) >= want.width && TJSCALED(height, f) >= want.height) best = f;
  }
  if (pixels(best) <= most_pixels) return best;
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num <= f.denom && pixels(f) <= most_pixels) return f;
  }
  return best;
}

// Four-colour JPEGs (print scans) come from Adobe's writers, which store the
// inks inverted: each channel is then the ink's complement times black's.
void cmyk_to_rgba(Image& image) {
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    uint8_t* p = &image.rgba[i];
    const unsigned k = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * k + 127) / 255);
    p[3] = 255;
  }
}

}  // namespace

Result<Image> decode_jpeg(std::span<const uint8_t> data, const DecodeRequest& request) {
  const Kind kind = Kind::Jpeg;
  const Limits& limits = request.limits;
  if (auto f = check_input(kind, data.size(), limits)) return *f;

  const JpegLayout layout = jpeg_layout(data);
  if (!layout.frame || layout.components.empty() || layout.scans == 0 || !layout.ends) return damaged(kind);
  if (auto f = check_declared(kind, layout.width, layout.height, limits)) return *f;
  if (layout.precision != 8 || layout.lossless)
    return unsupported(kind, "it is a 12-bit or lossless JPEG, which this program does not read");
  if (layout.too_short()) return damaged(kind);
  if ((layout.progressive || layout.scans > 1) && layout.coefficient_bytes() > limits.max_work_bytes)
    return needs_too_much_memory(kind);

  TurboJpeg tj(tjInitDecompress());
  if (!tj) return reader_failed(kind);
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.get(), data.data(), static_cast<unsigned long>(data.size()), &width, &height,
                          &subsampling, &colourspace) != 0)
    return damaged(kind);
  // libjpeg reads the same frame header; anything else means a second frame.
  if (width != layout.width || height != layout.height) return damaged(kind);

  const Orientation orientation = exif_orientation(layout.exif);
  Box want = fit_size(swaps_sides(orientation) ? height : width, swaps_sides(orientation) ? width : height,
                      request.fit);
  if (swaps_sides(orientation)) want = {want.height, want.width};
  const tjscalingfactor scale = choose_scale(width, height, want, limits.max_decoded_pixels);
  const int out_w = TJSCALED(width, scale), out_h = TJSCALED(height, scale);
  if (auto f = check_decoded(kind, out_w, out_h, limits)) return *f;

  Image image = Image::sized(out_w, out_h);
  // A warning (a premature end, corrupt data) stops the decoder: a damaged
  // photo is refused rather than shown half grey. Scans past libjpeg's limit
  // are refused too, as a file built to make decoding take forever.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
  if (tjDecompress2(tj.get(), data.data(), static_cast<unsigned long>(data.size()), image.rgba.data(), out_w,
                    static_cast<int>(image.stride()), out_h, cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0)
    return damaged(kind);
  if (cmyk) cmyk_to_rgba(image);
  return scale_to_fit(orient(std::move(image), orientation), request.fit);
}

}  // namespace inv::media
