// The record-file service against hand-written SQL through SQLite's C API
// doing the same work on the same item file: INV_BENCH_ITEMS items (default
// 1,000,000) in set 1's database, added out of key order and held through
// the kit's file manager. Each pair is timed alternately; the medians'
// ratio is checked against its bound.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/records/inven.h"
#include "engine/procedure_scope.h"
#include "platform/runtime/records/record_file.h"
#include "support/items.h"
#include "support/own_items.h"
#include "support/measure.h"
#include "support/peak_memory.h"
#include "support/set_files.h"

namespace {

using namespace inv;
using data::INV;
using data::InvenRecord;

constexpr int LARGE_SET = 1, SMALL_SET = 2, SAME_SET = 3, DISTINCT_SET = 4, FILL_SET = 5;

// The large file is set 1, the small one set 2.
std::unique_ptr<rt::RecordFile> items_of(int size) {
  return bench::set_file(data::file::INVEN, size == bench::SMALL ? SMALL_SET : LARGE_SET);
}

// Every item in BY_LOCATION order; the number read.
int read_all(rt::RecordFile& file) {
  int read = 0;
  file.set_start(InvenRecord::BY_LOCATION);
  for (file.next(); file.error() == 0; file.next()) ++read;
  rt::RecordFile::release_all_reads();
  return read;
}

// A report's whole-file read, for its peak memory.
void read_workload(int size) {
  auto file = items_of(size);
  engine::ProcedureScope scope("RecBench", "DididReport", {file.get()});
  read_all(*file);
}

// A page of 12 rows at a place spread over the file, the raw side's way:
// the rows from a key value on, in BY_LOCATION order.
double random_pages(bench::OwnItems& raw, int count, int places) {
  sqlite3_stmt* page = raw.prepare(std::string("SELECT ") + bench::OwnItems::COLUMNS +
                                   " FROM items WHERE (k_room, k_descrip) >= (?, ?) ORDER BY k_room, k_descrip LIMIT 12");
  InvenRecord row;
  bench::RawKeys keys;
  double s = bench::seconds([&] {
    for (int i = 0; i < places; ++i) {
      bench::make_item(static_cast<int>(bench::scatter(static_cast<uint64_t>(i), 11) % static_cast<uint64_t>(count)), count);
      const std::string room = bench::collation_key(INV.ROOM.clip()), descrip = bench::collation_key(INV.DESCRIP_A.clip());
      sqlite3_bind_blob(page, 1, room.data(), static_cast<int>(room.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(page, 2, descrip.data(), static_cast<int>(descrip.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(page) == SQLITE_ROW) bench::RawItems::read(page, row, keys);
      sqlite3_reset(page);
    }
  });
  sqlite3_finalize(page);
  return s / places;
}

// The shape of the indexes: the program's file against the same items in a
// plain program's own table with narrow indexes, filled alike (out of key
// order, committed every 10,000): the fill's time and the size per item.
// The same table with wide indexes (each carrying every column) is measured
// beside them, for what that shape would buy and cost.
void index_shapes(bench::Checks& checks, int n) {
  const int count = std::min(n, 200'000);
  auto ours = bench::set_file(data::file::INVEN, FILL_SET);
  const std::string narrow_path = "narrow-items.db", wide_path = "wide-items.db";
  auto gone = [](const std::string& path) {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
  };
  int64_t ours_bytes = 0, narrow_bytes = 0;
  auto m = bench::alternate(
      [&] {
        gone(ours->path());
        double t = bench::seconds([&] { bench::add_out_of_key_order(*ours, count, [count](int i) { bench::make_item(i, count); }); });
        bench::RawDatabase settled(ours->path());
        settled.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        ours_bytes = static_cast<int64_t>(std::filesystem::file_size(ours->path()));
        return t;
      },
      [&] {
        gone(narrow_path);
        bench::OwnItems narrow(narrow_path, bench::IndexShape::Narrow);
        double t = bench::seconds([&] { narrow.fill(count); });
        narrow_bytes = narrow.bytes();
        return t;
      },
      3);
  checks.ratio("filling " + std::to_string(count) + " items", bench::ours_raw(), m, 1.5);
  checks.ratio("database size", bench::ours_raw(), static_cast<double>(ours_bytes) / count,
               static_cast<double>(narrow_bytes) / count, "bytes per item", 1.5);

  gone(wide_path);
  bench::OwnItems wide(wide_path, bench::IndexShape::Wide);
  const double wide_fill = bench::seconds([&] { wide.fill(count); });
  const int64_t wide_bytes = wide.bytes();
  bench::OwnItems narrow(narrow_path, bench::IndexShape::Narrow);
  auto pages = bench::alternate(bench::timed([&] { random_pages(narrow, count, 2000); }),
                                bench::timed([&] { random_pages(wide, count, 2000); }), 5);
  std::printf("  index shapes over %d items, raw:  narrow %.0f bytes per item, filled in %.2f s, a 12-row page at a "
              "random place %.1f us;  wide %.0f bytes per item, filled in %.2f s, a page %.1f us\n",
              count, static_cast<double>(narrow_bytes) / count, m.second, pages.first / 2000 * 1e6,
              static_cast<double>(wide_bytes) / count, wide_fill, pages.second / 2000 * 1e6);
  gone(ours->path());
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::serve_peak_memory(argc, argv, {{"read", read_workload}})) return 0;
  const int n = bench::large_size();
  const int ops = std::min(100'000, n / 10);
  bench::Folder folder("inv-records-bench");
  bench::Checks checks("records_bench");
  std::printf("records_bench: %d items, %d operations\n", n, ops);

  auto file = items_of(n);
  auto small = items_of(bench::SMALL);
  double built = bench::seconds([&] {
    bench::fill_out_of_key_order(*file, n, [n](int i) { bench::make_item(i, n); });
    bench::fill_out_of_key_order(*small, bench::SMALL, [](int i) { bench::make_item(i, bench::SMALL); });
  });
  std::printf("  the item files added in %.1f s; %d items take %.0f MB (%.0f bytes per item)\n", built, n,
              static_cast<double>(std::filesystem::file_size(file->path())) / 1e6,
              static_cast<double>(std::filesystem::file_size(file->path())) / n);
  engine::ProcedureScope scope("RecBench", "DididReport", {file.get()});
  // The raw side: the same rows in a plain program's own table with narrow
  // indexes (own_items.h), read and written by its own statements.
  bench::OwnItems raw("raw-items.db", bench::IndexShape::Narrow);
  raw.copy_from(file->path());
  bench::RawKeys keys;
  InvenRecord row;
  const std::string select = std::string("SELECT ") + bench::OwnItems::COLUMNS + " FROM items";

  // The whole file in BY_LOCATION order.
  sqlite3_stmt* scan = raw.prepare(select + " ORDER BY k_room, k_descrip, id");
  int read_ours = 0, read_raw = 0;
  auto m = bench::alternate([&] { return bench::seconds([&] { read_ours = read_all(*file); }); },
                            bench::timed([&] {
                              read_raw = 0;
                              while (sqlite3_step(scan) == SQLITE_ROW) {
                                bench::RawItems::read(scan, row, keys);
                                ++read_raw;
                              }
                              sqlite3_reset(scan);
                            }),
                            5);
  checks.ratio("whole file in BY_LOCATION order (next)", bench::ours_raw(), m, 1.5);
  checks.require("  every item read on both sides", read_ours == n && read_raw == n);

  // Gets by identifier, spread over the file.
  std::vector<int32_t> ids(static_cast<std::size_t>(ops));
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(1 + bench::scatter(i, 7) % n);
  sqlite3_stmt* get = raw.prepare(select + " WHERE invid = ?");
  m = bench::alternate(bench::timed([&] {
                         for (int32_t id : ids) {
                           INV.INVID = id;
                           file->get(InvenRecord::KINVID);
                         }
                       }),
                       bench::timed([&] {
                         for (int32_t id : ids) {
                           sqlite3_bind_int(get, 1, id);
                           if (sqlite3_step(get) == SQLITE_ROW) bench::RawItems::read(get, row, keys);
                           sqlite3_reset(get);
                         }
                       }));
  checks.ratio("gets by KINVID", bench::ours_raw(), m, 1.5);

  // Browse steps from places spread over the file: positioned at key value
  // and record pointer, 12 records on and 12 back, the reads dropped after
  // each place as the program drops them before every key wait.
  struct Place {
    rt::KeyValue value;
    int32_t pointer;
  };
  std::vector<Place> places;
  for (std::size_t i = 0; i < ids.size() / 10; ++i) {
    INV.INVID = ids[i];
    file->get(InvenRecord::KINVID);
    places.push_back({file->key_value(InvenRecord::BY_LOCATION), file->pointer()});
  }
  sqlite3_stmt* up = raw.prepare(select + " WHERE (k_room, k_descrip, id) >= (?, ?, ?) ORDER BY k_room, k_descrip, id");
  sqlite3_stmt* down = raw.prepare(select +
                                   " WHERE (k_room, k_descrip, id) <= (?, ?, ?) "
                                   "ORDER BY k_room DESC, k_descrip DESC, id DESC");
  m = bench::alternate(bench::timed([&] {
                         for (const Place& p : places) {
                           file->reset(InvenRecord::BY_LOCATION, p.value, p.pointer);
                           for (int i = 0; i < 12; ++i) file->next();
                           for (int i = 0; i < 12; ++i) file->previous();
                           rt::RecordFile::release_all_reads();
                         }
                       }),
                       bench::timed([&] {
                         for (const Place& p : places) {
                           const auto& room = std::get<std::string>(p.value.parts[0]);
                           const auto& descrip = std::get<std::string>(p.value.parts[1]);
                           sqlite3_bind_blob(up, 1, room.data(), static_cast<int>(room.size()), SQLITE_TRANSIENT);
                           sqlite3_bind_blob(up, 2, descrip.data(), static_cast<int>(descrip.size()), SQLITE_TRANSIENT);
                           sqlite3_bind_int64(up, 3, p.pointer);
                           int64_t rp = 0;
                           for (int i = 0; i < 12 && sqlite3_step(up) == SQLITE_ROW; ++i)
                             rp = bench::RawItems::read(up, row, keys);
                           bench::RawKeys last = keys;
                           sqlite3_reset(up);
                           sqlite3_bind_blob(down, 1, last.room.data(), static_cast<int>(last.room.size()),
                                             SQLITE_TRANSIENT);
                           sqlite3_bind_blob(down, 2, last.descrip_a.data(), static_cast<int>(last.descrip_a.size()),
                                             SQLITE_TRANSIENT);
                           sqlite3_bind_int64(down, 3, rp);
                           for (int i = 0; i < 12 && sqlite3_step(down) == SQLITE_ROW; ++i)
                             bench::RawItems::read(down, row, keys);
                           sqlite3_reset(down);
                         }
                       }));
  checks.ratio("browse steps (at value+RP, 12 next, 12 previous)", bench::ours_raw(), m, 2.0);
  for (sqlite3_stmt* s : {scan, get, up, down}) sqlite3_finalize(s);

  // Adds in one transaction into the file of n items; after each run the
  // items added are taken away again (not timed), so both sides always add
  // to the same file.
  const int adds = ops / 5;
  std::vector<InvenRecord> batch(static_cast<std::size_t>(adds));
  for (int i = 0; i < adds; ++i) {
    bench::make_item(n + i, n + adds);
    batch[static_cast<std::size_t>(i)] = INV;
  }
  bench::RawDatabase program(file->path());
  auto take_back = [&] {
    rt::RecordFile::release_all_reads();
    program.exec("DELETE FROM INVEN WHERE RECNO > " + std::to_string(n));
    raw.exec("DELETE FROM items WHERE id > " + std::to_string(n));
  };
  int added_ours = 0;
  m = bench::alternate(
      [&] {
        double t = bench::seconds([&] {
          rt::Transaction t;
          for (const InvenRecord& b : batch) {
            INV = b;
            file->add();
            added_ours += file->error() == 0;
          }
          t.commit();
        });
        take_back();
        return t;
      },
      [&] {
        int64_t recno = raw.number("SELECT max(id) + 1 FROM items");
        double t = bench::seconds([&] {
          raw.exec("BEGIN IMMEDIATE");
          for (const InvenRecord& b : batch) raw.insert(recno++, b);
          raw.exec("COMMIT");
        });
        take_back();
        return t;
      },
      5);
  checks.ratio(std::to_string(adds) + " adds in one transaction into " + std::to_string(n), bench::ours_raw(), m, 1.5);
  checks.require("  every add written", added_ours == 5 * adds);

  // next() through items that all share one key value, against items whose
  // values all differ.
  auto same = bench::set_file(data::file::INVEN, SAME_SET);
  auto distinct = bench::set_file(data::file::INVEN, DISTINCT_SET);
  bench::fill_out_of_key_order(*same, ops, [&](int i) {
    bench::make_item(i, ops);
    INV.ROOM = "Same";
    INV.DESCRIP_A = "Same";
  });
  bench::fill_out_of_key_order(*distinct, ops, [&](int i) { bench::make_item(i, ops); });
  engine::ProcedureScope scope_same("RecBench", "DididReport", {same.get(), distinct.get()});
  m = bench::alternate(bench::timed([&] { read_all(*same); }), bench::timed([&] { read_all(*distinct); }));
  checks.ratio("next(): one shared key value against distinct", {"same", "distinct"}, m, 1.5);

  index_shapes(checks, n);

  // Memory: a whole-file read holds one record at a time; the large file
  // fills SQLite's page cache (2 MB), which the small one cannot.
  long peak_large = bench::peak_memory_kb("read", n);
  long peak_small = bench::peak_memory_kb("read", bench::SMALL);
  checks.ratio("peak memory of a whole-file read", bench::sizes(n), static_cast<double>(peak_large),
               static_cast<double>(peak_small), "kB", 1.5);
  return checks.finish();
}
