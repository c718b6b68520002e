// A 4000 x 3000 JPEG shown in an 80 x 24 cell area: decoded at a reduced
// scale (libjpeg's 1/2, 1/4, 1/8), fitted, drawn with chafa. Against the
// same picture decoded whole and handed to chafa: peak memory (bound 0.5) and
// time (bound 1.0). Against a 1000 x 750 photo shown alike: peak memory
// (bound 1.5), since showing a photo takes memory by the area, not the photo.
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/decode.h"
#include "platform/media/jpeg_encoder.h"
#include "platform/media/terminal_picture.h"
#include "support/measure.h"
#include "support/peak_memory.h"

using namespace inv;

namespace {

constexpr int LARGE = 4000, SMALL_PHOTO = 1000;

std::string photo_name(int width) { return "photo-" + std::to_string(width) + ".jpg"; }

std::vector<uint8_t> read_photo(int width) {
  std::ifstream in(photo_name(width), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Smooth shading with noise, so that it compresses like a photo (about a
// byte per pixel).
void write_photo(int width) {
  const int height = width * 3 / 4;
  media::Image image = media::Image::sized(width, height);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-24, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * 4;
      p[0] = static_cast<uint8_t>(std::clamp(x * 255 / width + noise(random), 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y * 255 / height + noise(random), 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(128 + noise(random), 0, 255));
      p[3] = 255;
    }
  auto jpeg = media::encode_jpeg(image, 90);
  if (!jpeg) throw std::runtime_error(jpeg.message());
  std::ofstream(photo_name(width), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.value().data()), static_cast<std::streamsize>(jpeg.value().size()));
}

media::PictureRequest area() {
  media::PictureRequest r;
  r.rows = 24, r.cols = 80;
  r.colours = media::Colours::TrueColour;
  return r;
}

std::size_t keep = 0;  // so the work is not optimised away

void show(const std::vector<uint8_t>& jpeg) {
  media::DecodeRequest request;
  request.fit = media::picture_box(area());
  auto decoded = media::decode(jpeg, request);
  if (!decoded) throw std::runtime_error(decoded.message());
  auto picture = media::draw_picture(decoded.value().image, area());
  if (!picture) throw std::runtime_error(picture.message());
  keep += picture.value().bytes.size();
}

// The baseline: the whole photo decoded, then drawn.
void show_whole(const std::vector<uint8_t>& jpeg) {
  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space);
  media::Image image = media::Image::sized(w, h);
  tjDecompress2(tj, jpeg.data(), jpeg.size(), image.rgba.data(), w, static_cast<int>(image.stride()), h, TJPF_RGBA, 0);
  tjDestroy(tj);
  auto picture = media::draw_picture(image, area());
  if (!picture) throw std::runtime_error(picture.message());
  keep += picture.value().bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::serve_peak_memory(argc, argv, {{"show", [](int width) { show(read_photo(width)); }},
                                            {"show whole", [](int width) { show_whole(read_photo(width)); }}}))
    return 0;
  bench::Folder folder("inv_media_bench");
  bench::Checks checks("media_bench");
  write_photo(LARGE);
  write_photo(SMALL_PHOTO);
  const auto large = read_photo(LARGE);
  std::printf("a %d x %d JPEG of %zu kB shown in 80 x 24 cells:\n", LARGE, LARGE * 3 / 4, large.size() / 1024);

  const long ours_kb = bench::peak_memory_kb("show", LARGE);
  const long whole_kb = bench::peak_memory_kb("show whole", LARGE);
  const long small_kb = bench::peak_memory_kb("show", SMALL_PHOTO);
  checks.require("every peak measured", ours_kb > 0 && whole_kb > 0 && small_kb > 0);
  checks.ratio("peak memory, reduced decoding against whole", bench::ours_raw(), ours_kb, whole_kb, "kB", 0.5);
  checks.ratio("peak memory, 4000 x 3000 against 1000 x 750", {"12 MP", "0.75 MP"}, ours_kb, small_kb, "kB", 1.5);
  checks.ratio("time to show", bench::ours_raw(),
               bench::warmed(bench::timed([&] { show(large); }), bench::timed([&] { show_whole(large); }), 5), 1.0);
  return checks.finish();
}
