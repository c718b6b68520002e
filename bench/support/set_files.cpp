/*
 * Fills record files with generated records in shuffled order, and keeps finished databases so
 * that a later fill with the same content can copy one. fill_out_of_key_order looks for such a
 * copy and otherwise goes through add_out_of_key_order, which opens, fills and closes the file.
 * The make callback writes into the file's own record buffer, whose previous contents are lost.
 * File errors are printed and end the process with status 2.
 */
#include "set_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "data/databases.h"
#include "data/fil_stp.h"
#include "data/working_storage.h"
#include "platform/runtime/records/sqlite/schema.h"

namespace inv::bench {

namespace {

[[noreturn]] void stop(const rt::RecordFile& file, const char* what) {
  std::fprintf(stderr, "%s %s: %s\n", what, file.disk_name().c_str(), file.error_text().c_str());
  std::exit(2);
}

}  // namespace

std::unique_ptr<rt::RecordFile> set_file(const rt::RecordFile& global, int32_t set) {
  // XME is saved and put back around form_set_names, so the caller's values survive. The disk name
  // is read in between and captured as a string, which keeps it fixed for the new file.
  data::XmemRecord kept = data::XME;
  data::form_set_names(set);
  std::string disk_name = global.disk_name();
  data::XME = kept;
  // The new file is given the same buffer as global, so a record read through one replaces what
  // the other held.
  return std::make_unique<rt::RecordFile>(global.def(), global.buffer(), [disk_name] { return disk_name; },
                                          data::set_database);
}

namespace {

// Where a database of this content is kept between the benchmarks of one run
// (INV_BENCH_CACHE); empty when there is no such folder. The name tells the
// file's layout as stored, the count, the order and records made by make.
std::string cached_copy(rt::RecordFile& file, int count, const std::function<void(int)>& make, unsigned seed) {
  const char* folder = std::getenv("INV_BENCH_CACHE");
  if (!folder || !*folder) return {};
  std::string content = file.label() + " " + std::to_string(count) + " " + std::to_string(seed);
  for (const std::string& sql : rt::Schema(file.def()).create_sql()) content += "\n" + sql;
  // Samples the first, middle and last record, such as 0, 500 and 999 of 1000. A change in make
  // alters the name only if it shows in one of these. A count of 0 gives -1 for the last, which is
  // skipped.
  for (int i : {0, count / 2, count - 1}) {
    if (i < 0) continue;
    file.clear();
    make(i);
    for (const rt::FieldDef& f : file.def().fields) content += "\n" + rt::field_text(f, file.buffer());
  }
  char name[64];
  std::snprintf(name, sizeof name, "-%d-%016zx.db", count, std::hash<std::string>{}(content));
  return (std::filesystem::path(folder) / (file.label() + name)).string();
}

}  // namespace

void fill_out_of_key_order(rt::RecordFile& file, int count, const std::function<void(int)>& make, unsigned seed) {
  // A database made here holds this file alone: the copy of one made
  // earlier in the run serves as well.
  bool fresh = !std::filesystem::exists(file.path());
  // Worked out only for a database that does not exist yet; one already there may hold other
  // files, so it is neither replaced nor kept as a copy.
  std::string cached = fresh ? cached_copy(file, count, make, seed) : std::string();
  if (!cached.empty() && std::filesystem::exists(cached)) {
    std::filesystem::create_directories(std::filesystem::path(file.path()).parent_path());
    std::filesystem::copy_file(cached, file.path());
    return;
  }
  // Closes the file before returning, so the copy below is taken from a closed file.
  add_out_of_key_order(file, count, make, seed);
  if (!cached.empty()) {
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    // Copied under a temporary name and renamed when complete, so a copy that breaks off is never
    // found under the final name.
    std::filesystem::copy_file(file.path(), cached + ".part", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(cached + ".part", cached);
  }
}

void add_out_of_key_order(rt::RecordFile& file, int count, const std::function<void(int)>& make, unsigned seed) {
  constexpr int BATCH = 10'000;
  file.open_or_create();
  if (file.error()) stop(file, "cannot open");
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // The seed fixes the order, which is why it is also part of the kept copy's name.
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  // One transaction for each batch: 25,000 records go in as 10,000, 10,000 and 5,000.
  for (std::size_t at = 0; at < order.size();) {
    rt::Transaction t;
    for (std::size_t end = std::min(order.size(), at + BATCH); at < end; ++at) {
      // Without this, fields that make leaves alone would carry over from the record before.
      file.clear();
      make(order[at]);
      file.add();
      if (file.error()) stop(file, "cannot add to");
    }
    t.commit();
    if (t.error()) stop(file, "cannot commit");
  }
  file.close();
}

// Every step can be undone modulo 2^64, so with one salt different values of i never give the same
// result. The unsigned overflow is part of the method.
uint64_t scatter(uint64_t i, uint64_t salt) {
  // splitmix64
  uint64_t z = i + salt * 0x9E3779B97F4A7C15ULL + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace inv::bench
