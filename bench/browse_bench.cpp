// A browse table over a large item file costs what it costs over a small one:
// every key, each timed on 1,000 items and on INV_BENCH_ITEMS (default
// 1,000,000) alternately, the medians' ratio checked against its bound. The
// files are sets of the data layer, filled out of key order; the table opens
// them through the kit's file manager and its form writes as the program's
// forms write. Tagging every item, and a report's tags in key order, are
// compared with a raw SQLite walk of the same rows; the peak memory of a
// browse run on the large file with one on the small.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/records/inven.h"
#include "engine/browse/browse_table.h"
#include "engine/form/record_form.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"
#include "support/item_table.h"
#include "support/items.h"
#include "support/measure.h"
#include "support/peak_memory.h"
#include "support/set_files.h"
#include "support/tables.h"

namespace {

using namespace inv;
using data::INV;
using data::InvenRecord;

constexpr double BOUND = 1.5;
// Paging through more records than the page cache holds is bound by random
// reads of the table's pages.
constexpr double ONWARD_BOUND = 3.0;
// Tag all holds every tagged item's pointer: 4 bytes an item.
constexpr double MEMORY_BOUND = 2.0;
constexpr int LARGE_SET = 1, SMALL_SET = 2;

rt::RecordFile& items_of(int size) {
  static std::map<int, std::unique_ptr<rt::RecordFile>> files;
  auto& f = files[size];
  if (!f) f = bench::set_file(data::file::INVEN, size == bench::SMALL ? SMALL_SET : LARGE_SET);
  return *f;
}

engine::BrowseConfig item_table(int size) { return bench::item_table(items_of(size)); }

// The location of the item at `fraction` of the file, as the raw side's
// key column holds it (its collation key).
std::string location_at(double fraction, int size) {
  int i = std::clamp(static_cast<int>(fraction * size), 0, size - 1);
  bench::make_item(i, size);
  return bench::collation_key(INV.ROOM.clip());
}

// Before the first item of that location.
rt::KeyValue place_at(double fraction, int size) {
  return rt::KeyValue{{location_at(fraction, size), std::string()}, true};
}

// One table per size, open side by side, each in the middle of its file.
struct Tables {
  bench::OpenTable small{item_table(bench::SMALL)};
  bench::OpenTable large;
  explicit Tables(int n) : large(item_table(n)) {
    small.key('M');
    large.key('M');
    small.key(keys::DOWN);  // empties the locator text
    large.key(keys::DOWN);
  }
};

using Step = std::function<double(bench::OpenTable&, int size)>;

// An add through the form in the middle of the file; the bar is on it after.
std::vector<int> add_keys() {
  std::vector<int> ks = bench::typed("MM room");
  ks.push_back(keys::TAB);
  for (int k : bench::typed("NEWITEM")) ks.push_back(k);
  ks.push_back(keys::CTRL_ENTER);
  return ks;
}

void add(bench::OpenTable& t) { t.key(keys::INS, add_keys()); }
void del(bench::OpenTable& t) { t.key(keys::DEL, {keys::ENTER}); }

// Enter on the bar's item and a new location that moves it to the end of the
// key order; afterwards (not timed) the item gets its location back.
double change(bench::OpenTable& t) {
  rt::RecordFile& file = *t.table().config().file;
  const engine::PageRow* row = t.table().page().row(t.table().bar());
  int32_t pointer = row->pointer;
  file.get(pointer);
  std::string room = INV.ROOM.clip();
  std::vector<int> ks = bench::typed("ZZZ room");
  ks.push_back(keys::CTRL_ENTER);
  double s = bench::seconds([&] { t.key(keys::ENTER, ks); });
  file.get(pointer);
  INV.ROOM = room;
  file.put();
  t.table().refresh();
  return s;
}

// The raw side of the tagging checks: the rows of BY_LOCATION in its order,
// all columns read, from the start of a location on.
class RawWalk {
 public:
  explicit RawWalk(rt::RecordFile& file) : raw_(file.path()) {
    walk_ = raw_.prepare(std::string("SELECT ") + bench::RawItems::COLUMNS + " FROM INVEN" +
                         bench::RawItems::BY_LOCATION_WHERE + " AND (K_ROOM, K_DESCRIP_A, RP) >= (?, ?, ?)" +
                         bench::RawItems::BY_LOCATION_UP);
  }
  ~RawWalk() {
    sqlite3_finalize(walk_);
    sqlite3_finalize(pointers_);
  }
  bench::RawItems& raw() { return raw_; }

  // What tagging needs: every record pointer in BY_LOCATION order, which its
  // index holds. The number read.
  int walk_pointers() {
    if (!pointers_)
      pointers_ = raw_.prepare(std::string("SELECT RECNO FROM INVEN") + bench::RawItems::BY_LOCATION_WHERE +
                               bench::RawItems::BY_LOCATION_UP);
    found_.clear();
    while (sqlite3_step(pointers_) == SQLITE_ROW) found_.push_back(sqlite3_column_int(pointers_, 0));
    sqlite3_reset(pointers_);
    return static_cast<int>(found_.size());
  }

  // count rows (every row when 0) from the first of the location; the number read.
  int walk(const std::string& room, int count) {
    sqlite3_bind_blob(walk_, 1, room.data(), static_cast<int>(room.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(walk_, 2, "", 0, SQLITE_STATIC);
    sqlite3_bind_int64(walk_, 3, 0);
    int read = 0;
    while ((count == 0 || read < count) && sqlite3_step(walk_) == SQLITE_ROW) {
      bench::RawItems::read(walk_, row_, keys_);
      ++read;
    }
    sqlite3_reset(walk_);
    return read;
  }

 private:
  bench::RawItems raw_;
  sqlite3_stmt* walk_ = nullptr;
  sqlite3_stmt* pointers_ = nullptr;
  std::vector<int32_t> found_;
  InvenRecord row_;
  bench::RawKeys keys_;
};

// Alt+T on the large table against a raw walk of every record pointer in the key's order.
void tag_all(bench::Checks& checks, bench::OpenTable& large, int n) {
  RawWalk raw(*large.table().config().file);
  const std::string tag_file = large.table().config().file->tag_file();
  int tagged = 0, walked = 0;
  auto m = bench::alternate(
      [&] {
        double t = bench::seconds([&] { large.key(keys::alt('T')); });
        tagged = rt::tag_queue().count(tag_file);
        large.key(keys::alt('U'));
        return t;
      },
      bench::timed([&] { walked = raw.walk_pointers(); }), 5);
  checks.ratio("Tag all over " + std::to_string(n), bench::ours_raw(), m, 2.0);
  checks.require("  every item tagged and walked", tagged == n && walked == n);
}

// The same lookups by hand: each tag's key columns by record pointer, in one
// read, then sorted; the pointers in key order.
std::vector<int32_t> raw_key_order(bench::RawItems& raw, sqlite3_stmt* by_pointer, const std::vector<int32_t>& tags) {
  auto blob = [by_pointer](int c) {
    return std::string(static_cast<const char*>(sqlite3_column_blob(by_pointer, c)),
                       static_cast<std::size_t>(sqlite3_column_bytes(by_pointer, c)));
  };
  std::vector<std::tuple<std::string, std::string, int32_t>> placed;
  raw.exec("BEGIN");
  for (int32_t p : tags) {
    sqlite3_bind_int(by_pointer, 1, p);
    if (sqlite3_step(by_pointer) == SQLITE_ROW) placed.emplace_back(blob(0), blob(1), p);
    sqlite3_reset(by_pointer);
  }
  raw.exec("COMMIT");
  std::sort(placed.begin(), placed.end());
  std::vector<int32_t> order;
  for (const auto& t : placed) order.push_back(std::get<2>(t));
  return order;
}

// A report's tags in key order: 100,000 items in a row of the key order from
// the middle, tagged; against a raw walk of those rows and against the same
// lookups by hand.
void tags_in_key_order(bench::Checks& checks, rt::RecordFile& file, int n) {
  RawWalk raw(file);
  const std::string tag_file = file.tag_file();
  const int count = std::min(100'000, n / 10);
  const std::string from = location_at(0.5, n);
  std::vector<int32_t> in_order;
  file.reset(InvenRecord::BY_LOCATION, rt::KeyValue{{from, std::string()}, true}, 0);
  for (file.next(); file.error() == 0 && static_cast<int>(in_order.size()) < count; file.next())
    in_order.push_back(file.pointer());
  rt::RecordFile::release_all_reads();
  rt::tag_queue().tag_all(tag_file, in_order);

  std::vector<int32_t> ours_order, raw_order;
  int walked = 0;
  auto ours = bench::timed([&] { ours_order = rt::tagged_in_key_order(file, InvenRecord::BY_LOCATION); });
  const std::string tags = std::to_string(count) + " tags";
  checks.ratio("tags in key order, " + tags + ", against a walk", bench::ours_raw(),
               bench::alternate(ours, bench::timed([&] { walked = raw.walk(from, count); }), 5), 2.0);
  sqlite3_stmt* by_pointer = raw.raw().prepare("SELECT K_ROOM, K_DESCRIP_A FROM INVEN WHERE RECNO = ?");
  const std::vector<int32_t>& tagged = rt::tag_queue().pointers(tag_file);
  checks.ratio("tags in key order, " + tags + ", against the same by hand", bench::ours_raw(),
               bench::alternate(ours, bench::timed([&] { raw_order = raw_key_order(raw.raw(), by_pointer, tagged); }), 5),
               1.5);
  checks.require("  the tags in the table's order", ours_order == in_order && raw_order == in_order && walked == count);
  sqlite3_finalize(by_pointer);
  rt::tag_queue().clear(tag_file);
}

// A browse run for its peak memory: open in the middle, every kind of key,
// then every item tagged and the tags taken off.
void browse_workload(int size) {
  bench::headless();
  bench::OpenTable t(item_table(size));
  for (int round = 0; round < 3; ++round) {
    t.key('M');
    for (int i = 0; i < 50; ++i) t.key(keys::PGDN);
    t.keys({keys::CTRL_PGDN, keys::CTRL_PGUP, keys::END, keys::DOWN, keys::HOME, keys::UP, keys::GREY_PLUS});
    t.key(keys::DOWN, std::vector<int>(23, keys::DOWN));
    add(t);
    change(t);
    del(t);
  }
  t.key(keys::alt('T'));
  t.key(keys::alt('U'));
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::serve_peak_memory(argc, argv, {{"browse", browse_workload}})) return 0;
  const int n = bench::large_size();
  bench::Folder folder("inv-browse-bench");
  bench::headless();
  bench::Checks checks("browse_bench");
  std::printf("browse_bench: the items table on %d items against %d\n", n, bench::SMALL);
  double built = bench::seconds([n] {
    for (int size : {bench::SMALL, n})
      bench::fill_out_of_key_order(items_of(size), size, [size](int i) { bench::make_item(i, size); });
  });
  std::printf("  the item files added in %.1f s\n", built);

  // Opening and closing, with the file opened and closed by the file manager.
  auto open_close = [](int size) {
    return bench::timed([size] {
      for (int i = 0; i < 20; ++i) bench::OpenTable t(item_table(size));
    });
  };
  checks.ratio("open and close", bench::sizes(n), bench::alternate(open_close(n), open_close(bench::SMALL)), BOUND);

  Tables tables(n);
  auto both = [&](const std::string& what, const Step& step, double bound = BOUND) {
    auto m = bench::alternate([&] { return step(tables.large, n); },
                              [&] { return step(tables.small, bench::SMALL); }, 9);
    checks.ratio(what, bench::sizes(n), m, bound);
  };
  auto repeat = [](int times, std::function<void(bench::OpenTable&)> keys) {
    return [times, keys](bench::OpenTable& t, int) {
      return bench::seconds([&] {
        for (int i = 0; i < times; ++i) keys(t);
      });
    };
  };
  both("Down and Up across the page edges", repeat(50, [](bench::OpenTable& t) {
         t.keys({keys::END, keys::DOWN, keys::HOME, keys::UP});
       }));
  both("held Down and Up (24 lines each way)", repeat(5, [](bench::OpenTable& t) {
         t.key(keys::DOWN, std::vector<int>(23, keys::DOWN));
         t.key(keys::UP, std::vector<int>(23, keys::UP));
       }));
  both("PgDn and PgUp", repeat(50, [](bench::OpenTable& t) { t.keys({keys::PGDN, keys::PGUP}); }));
  // Onward through items not read before: each run starts at another place
  // (the small file is read whole, as small files are). Each row of such a
  // page is a read of a table page not read before, wherever its record
  // lies: bound by those reads, hence a looser bound.
  int place = 0;
  both("50 x PgDn onward from the middle", [&place](bench::OpenTable& t, int size) {
    double at = size == bench::SMALL ? 0.2 : 0.45 + 0.005 * place++;
    t.table().fill_at(place_at(at, size), 0);
    return bench::seconds([&] {
      for (int i = 0; i < 50; ++i) t.key(keys::PGDN);
    });
  }, ONWARD_BOUND);
  // The same stretch again: its 600 records lie on more table pages than
  // SQLite's page cache (2 MB) holds, so a run reads most of them again.
  both("50 x PgDn from the middle, the same each run", [](bench::OpenTable& t, int size) {
    t.table().fill_at(place_at(size == bench::SMALL ? 0.2 : 0.5, size), 0);
    return bench::seconds([&] {
      for (int i = 0; i < 50; ++i) t.key(keys::PGDN);
    });
  }, ONWARD_BOUND);
  both("Ctrl+PgDn and Ctrl+PgUp", repeat(20, [](bench::OpenTable& t) {
         t.keys({keys::CTRL_PGDN, keys::CTRL_PGUP});
       }));
  both("locator jump", repeat(20, [](bench::OpenTable& t) { t.keys({'M', keys::BACKSPACE, keys::DOWN}); }));
  both("Grey + (tag and down)", repeat(50, [](bench::OpenTable& t) { t.key(keys::GREY_PLUS); }));
  both("Ins (add through the form)", [](bench::OpenTable& t, int) {
    double s = 0;
    for (int i = 0; i < 10; ++i) {
      s += bench::seconds([&] { add(t); });
      del(t);
    }
    return s;
  });
  both("Del (delete through the form)", [](bench::OpenTable& t, int) {
    double s = 0;
    for (int i = 0; i < 10; ++i) {
      add(t);
      s += bench::seconds([&] { del(t); });
    }
    return s;
  });
  both("Enter (a change that moves the item)", [](bench::OpenTable& t, int) {
    double s = 0;
    for (int i = 0; i < 10; ++i) s += change(t);
    return s;
  });

  tag_all(checks, tables.large, n);
  tags_in_key_order(checks, *tables.large.table().config().file, n);

  long peak_large = bench::peak_memory_kb("browse", n);
  long peak_small = bench::peak_memory_kb("browse", bench::SMALL);
  checks.ratio("peak memory of a browse run with Tag all", bench::sizes(n), static_cast<double>(peak_large),
               static_cast<double>(peak_small), "kB", MEMORY_BOUND);
  return checks.finish();
}
