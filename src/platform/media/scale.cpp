#include "platform/media/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace inv::media {

Box fit_size(int width, int height, Box box) {
  if (box.empty() || (width <= box.width && height <= box.height)) return {width, height};
  const int64_t w = width, h = height;
  // Width-bound when width/height is wider than the box's shape.
  if (w * box.height > h * box.width)
    return {box.width, static_cast<int>(std::max<int64_t>(1, (h * box.width + w / 2) / w))};
  return {static_cast<int>(std::max<int64_t>(1, (w * box.height + h / 2) / h)), box.height};
}

namespace {

// Where each output column (or row) starts in the source, in source units:
// output i covers [i * step, (i + 1) * step).
struct Span {
  int first = 0;              // first source index touched
  std::vector<float> weight;  // of first, first + 1, ...
};

std::vector<Span> spans(int from, int to) {
  std::vector<Span> out(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double lo = i * step, hi = std::min<double>(from, (i + 1) * step);
    Span& s = out[static_cast<std::size_t>(i)];
    s.first = static_cast<int>(std::floor(lo));
    for (int k = s.first; k < hi; ++k) {
      const double cover = std::min<double>(k + 1, hi) - std::max<double>(k, lo);
      s.weight.push_back(static_cast<float>(cover / step));
    }
  }
  return out;
}

}  // namespace

Image scale_to_fit(Image image, Box box) {
  const Box size = fit_size(image.width, image.height, box);
  if (size.width == image.width && size.height == image.height) return image;

  const auto columns = spans(image.width, size.width);
  const auto rows = spans(image.height, size.height);
  Image out = Image::sized(size.width, size.height);
  const std::size_t line = static_cast<std::size_t>(size.width) * 4;
  // Each source row is reduced across, then added into the output row: the
  // working memory is two output rows, whatever the source's size.
  std::vector<float> across(line), sum(line, 0.0f);
  for (int oy = 0; oy < size.height; ++oy) {
    const Span& down = rows[static_cast<std::size_t>(oy)];
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = 0; k < down.weight.size(); ++k) {
      const uint8_t* src = image.row(down.first + static_cast<int>(k));
      for (int ox = 0; ox < size.width; ++ox) {
        const Span& col = columns[static_cast<std::size_t>(ox)];
        float r = 0, g = 0, b = 0, a = 0;
        const uint8_t* p = src + static_cast<std::size_t>(col.first) * 4;
        for (float w : col.weight) {
          const float wa = w * p[3];
          r += wa * p[0];
          g += wa * p[1];
          b += wa * p[2];
          a += wa;
          p += 4;
        }
        float* acc = &across[static_cast<std::size_t>(ox) * 4];
        acc[0] = r, acc[1] = g, acc[2] = b, acc[3] = a;
      }
      const float w = down.weight[k];
      for (std::size_t i = 0; i < line; ++i) sum[i] += w * across[i];
    }
    uint8_t* dst = out.row(oy);
    for (std::size_t i = 0; i < line; i += 4) {
      const float a = sum[i + 3];
      for (int c = 0; c < 3; ++c)
        dst[i + c] = a > 0 ? static_cast<uint8_t>(std::clamp(sum[i + c] / a + 0.5f, 0.0f, 255.0f)) : 0;
      dst[i + 3] = static_cast<uint8_t>(std::clamp(a + 0.5f, 0.0f, 255.0f));
    }
  }
  return out;
}

}  // namespace inv::media
