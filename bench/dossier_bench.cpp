// The insurance dossier of 1,000 items with 3,000 photos against one of 100
// items with 300: peak memory, each written in a fresh process (bound 1.5:
// the photos are decoded one at a time and each page goes out when it is
// done, so the memory does not grow with the items). The time of each is
// printed for the record.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "attachments/adding.h"
#include "data/fil_stp.h"
#include "data/records/attach.h"
#include "data/records/inven.h"
#include "dossier/dossier.h"
#include "platform/media/jpeg_encoder.h"
#include "platform/runtime/records/record_file.h"
#include "support/measure.h"
#include "support/peak_memory.h"
#include "support/tables.h"

using namespace inv;

namespace {

constexpr int LARGE_ITEMS = 1000, SMALL_ITEMS = 100, PHOTOS_PER_ITEM = 3;
constexpr int PHOTO_WIDTH = 800, PHOTO_HEIGHT = 600;

std::string photo_name(int n) { return "photo-" + std::to_string(n) + ".jpg"; }

// Shading with noise, so that it compresses like a photo.
void write_photo(int n) {
  media::Image image = media::Image::sized(PHOTO_WIDTH, PHOTO_HEIGHT);
  std::mt19937 random(static_cast<unsigned>(n + 1));
  std::uniform_int_distribution<int> noise(-24, 24);
  for (int y = 0; y < PHOTO_HEIGHT; ++y)
    for (int x = 0; x < PHOTO_WIDTH; ++x) {
      uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * 4;
      p[0] = static_cast<uint8_t>(std::clamp((x + n * 90) % 256 + noise(random), 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y * 255 / PHOTO_HEIGHT + noise(random), 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(64 * n + noise(random), 0, 255));
      p[3] = 255;
    }
  auto jpeg = media::encode_jpeg(image, 85);
  if (!jpeg) throw std::runtime_error(jpeg.message());
  std::ofstream(photo_name(n), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.value().data()), static_cast<std::streamsize>(jpeg.value().size()));
}

int set_of(int items) { return items == LARGE_ITEMS ? 1 : 2; }

// The items of a set, each with three photos (the same three contents, each
// item's links its own).
void fill(int items) {
  data::form_set_names(set_of(items));
  rt::RecordFile& inven = data::file::INVEN;
  inven.open_or_create();
  data::file::ATTACH.open_or_create();
  {
    rt::Transaction t;
    for (int i = 1; i <= items; ++i) {
      inven.clear();
      data::INV.INVID = i;
      data::INV.set_DESCRIP("Item " + std::to_string(i));
      data::INV.ROOM = "Room " + std::to_string(i % 17);
      data::INV.TYPE = "Type " + std::to_string(i % 5);
      data::INV.QTY = 1;
      data::INV.VALUE = 10.0 * i;
      inven.add();
    }
    t.commit();
  }
  for (int i = 1; i <= items; ++i) {
    const attachments::AddReport r =
        attachments::add_files({{"INVEN", i}, {photo_name(0), photo_name(1), photo_name(2)}, "Photo"});
    if (r.added != PHOTOS_PER_ITEM) throw std::runtime_error(attachments::report_text(r));
  }
  inven.close();
  data::file::ATTACH.close();
}

void write(int items) {
  data::form_set_names(set_of(items));
  const dossier::Written w =
      dossier::write_dossier("dossier-" + std::to_string(items) + ".pdf", {}, {"Owner", "Inventory", false});
  if (!w.error.empty()) throw std::runtime_error(w.error);
  if (w.photos != items * PHOTOS_PER_ITEM) throw std::runtime_error("not every photo was written");
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::serve_peak_memory(argc, argv, {{"dossier", [](int items) {
                                               bench::headless();
                                               write(items);
                                             }}}))
    return 0;
  bench::Folder folder("inv-dossier-bench");
  bench::headless();
  bench::Checks checks("dossier_bench");
  for (int n = 0; n < PHOTOS_PER_ITEM; ++n) write_photo(n);
  fill(LARGE_ITEMS);
  fill(SMALL_ITEMS);
  long large_kb = 0, small_kb = 0;
  const double large_s = bench::seconds([&large_kb] { large_kb = bench::peak_memory_kb("dossier", LARGE_ITEMS); });
  const double small_s = bench::seconds([&small_kb] { small_kb = bench::peak_memory_kb("dossier", SMALL_ITEMS); });
  std::printf("a dossier of %d items with %d photos written in %.1f s (%lld kB), of %d items in %.1f s\n", LARGE_ITEMS,
              LARGE_ITEMS * PHOTOS_PER_ITEM, large_s,
              static_cast<long long>(std::filesystem::file_size("dossier-" + std::to_string(LARGE_ITEMS) + ".pdf") / 1024),
              SMALL_ITEMS, small_s);
  checks.require("every peak measured", large_kb > 0 && small_kb > 0);
  checks.ratio("peak memory, 1,000 items with 3,000 photos against 100 with 300", {"1,000", "100"}, large_kb, small_kb,
               "kB", 1.5);
  return checks.finish();
}
