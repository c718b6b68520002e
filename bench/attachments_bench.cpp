// Attachments at 10,000 photos cost what they cost at 100: an item's list of
// 40 photos opened and every table key, one photo shown (read from the
// database, decoded, drawn), and one photo added (its content and link
// stored, then taken away again untimed), each on a set of 10,000 photos
// against one of 100, alternately, the medians' ratio against 1.5.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "attachments/adding.h"
#include "attachments/attachment_list.h"
#include "attachments/removing.h"
#include "attachments/viewer.h"
#include "data/fil_stp.h"
#include "data/records/attach.h"
#include "data/records/inven.h"
#include "platform/kit/open_for_now.h"
#include "platform/media/jpeg_encoder.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/keyboard/keys.h"
#include "support/measure.h"
#include "support/set_files.h"
#include "support/tables.h"

using namespace inv;

namespace {

constexpr int LARGE_SET = 1, SMALL_SET = 2;
constexpr int LISTED = 40;        // the photos of the item whose list is measured
constexpr int PER_ITEM = 10;      // the other items' photos
constexpr int LARGE_PHOTOS = 10'000, SMALL_PHOTOS = 100;
constexpr double BOUND = 1.5;

std::string photo_name(int n) { return "photos/" + std::to_string(n) + ".jpg"; }

// A small photo of its own bytes for each n.
void write_photo(int n) {
  constexpr int W = 160, H = 120;
  media::Image image = media::Image::sized(W, H);
  std::mt19937 random(static_cast<unsigned>(n));
  std::uniform_int_distribution<int> noise(0, 255);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * 4;
      p[0] = static_cast<uint8_t>(x + n);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>(noise(random) / 4);
      p[3] = 255;
    }
  auto jpeg = media::encode_jpeg(image, 80);
  if (!jpeg) throw std::runtime_error(jpeg.message());
  std::ofstream(photo_name(n), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.value().data()), static_cast<std::streamsize>(jpeg.value().size()));
}

// Item 1 with LISTED photos, the others with PER_ITEM each, `photos` in all.
void fill(int set, int photos) {
  data::form_set_names(set);
  kit::OpenForNow items(data::file::INVEN, true), links(data::file::ATTACH, true);
  const int others = (photos - LISTED) / PER_ITEM;
  {
    rt::Transaction t;
    for (int i = 1; i <= others + 1; ++i) {
      data::file::INVEN.clear();
      data::INV.INVID = i;
      data::INV.set_DESCRIP("Item " + std::to_string(i));
      data::INV.ROOM = "Room";
      data::INV.TYPE = "Type";
      data::file::INVEN.add();
    }
    t.commit();
  }
  int next = 0;
  auto add = [&next](int32_t item, int count) {
    std::vector<std::filesystem::path> files;
    for (int k = 0; k < count; ++k) files.push_back(photo_name(next++));
    const attachments::AddReport r = attachments::add_files({{"INVEN", item}, files, ""});
    if (r.added != count) throw std::runtime_error(attachments::report_text(r));
  };
  add(1, LISTED);
  for (int i = 2; i <= others + 1; ++i) add(i, PER_ITEM);
}

// The first of item 1's photos, shown in the viewer and left with Esc.
bench::Timed show(int set) {
  return bench::timed([set] {
    data::form_set_names(set);
    kit::OpenForNow links(data::file::ATTACH, false);
    data::file::ATTACH.clear(rt::ClearMode::Lowest);
    data::ATT.OWNER = "INVEN";
    data::ATT.OWNERID = 1;
    data::file::ATTACH.set(data::AttachRecord::KOWNER);
    data::file::ATTACH.next();
    const data::AttachRecord link = data::ATT;
    rt::keyboard().press(keys::ESC);
    attachments::ATTVIEW(link);
  });
}

// One photo added to item 1; taken away again outside the time.
bench::Timed add_one(int set) {
  return [set] {
    data::form_set_names(set);
    kit::OpenForNow links(data::file::ATTACH, false);
    attachments::AddReport r;
    const double s = bench::seconds([&r] { r = attachments::add_files({{"INVEN", 1}, {photo_name(LARGE_PHOTOS)}, ""}); });
    if (r.added != 1) throw std::runtime_error(attachments::report_text(r));
    data::file::ATTACH.get(r.first);
    attachments::remove_link();
    return s;
  };
}

}  // namespace

int main() {
  bench::Folder folder("inv-attachments-bench");
  bench::headless();
  bench::Checks checks("attachments_bench");
  std::filesystem::create_directory("photos");
  const double made = bench::seconds([] {
    for (int n = 0; n <= LARGE_PHOTOS; ++n) write_photo(n);
    fill(LARGE_SET, LARGE_PHOTOS);
    fill(SMALL_SET, SMALL_PHOTOS);
  });
  std::printf("attachments_bench: %d photos against %d, filled in %.1f s\n", LARGE_PHOTOS, SMALL_PHOTOS, made);
  const bench::Sides sides{"10^4", "10^2"};
  auto large = bench::set_file(data::file::ATTACH, LARGE_SET), small = bench::set_file(data::file::ATTACH, SMALL_SET);
  bench::key_ratios(checks,
                    {"AttTu", [] { return attachments::attachment_table({"INVEN", 1}); }, *large, *small, {}, sides},
                    bench::every_table_key(), BOUND);
  checks.ratio("showing a photo", sides, bench::warmed(show(LARGE_SET), show(SMALL_SET), 7), BOUND);
  checks.ratio("adding a photo", sides, bench::warmed(add_one(LARGE_SET), add_one(SMALL_SET), 7), BOUND);
  return checks.finish();
}
