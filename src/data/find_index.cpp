/*
 * Makes, checks and remakes the find index of a set's database. Each task opens the index, builds
 * a FindFiles to supply layouts and record buffers, and passes both to the rt::FindIndex that does
 * the work. keep_find_index() works on the current set and tells the user of trouble, while the
 * other two take a database path and return the failure to their caller.
 */
#include "data/find_index.h"

#include <optional>
#include <set>

#include "data/records/inven.h"
#include "platform/kit/boxes.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/os/paths.h"

namespace inv::data {

namespace {

// Fewer records than this are indexed before anyone would see a progress line.
constexpr int64_t SHOWN_FROM = 5000;

bool exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

}  // namespace

// The pointers lead into record_catalog(), which must outlast the list.
std::vector<const CatalogFile*> indexed_files() {
  std::vector<const CatalogFile*> out;
  for (const CatalogFile& f : record_catalog())
    if (f.layout->find.number != 0) out.push_back(&f);
  return out;
}

FindFiles::FindFiles() {
  for (const CatalogFile* f : indexed_files()) {
    // Each buffer is a heap object of its own, so the data() pointers stay valid while the vector
    // grows.
    buffers_.push_back(f->make_buffer());
    files_.push_back({f->layout, buffers_.back()->data()});
  }
}

bool keep_find_index() {
  const std::string path = file::INVEN.path();
  // Not remembered in whole_here, so the set is looked at again once its database exists.
  if (!exists(path)) return true;
  // Once whole, the write rules keep it so: this program asks once a set.
  static std::set<std::string> whole_here;
  std::error_code ec;
  // The absolute path keeps sets of different folders apart, since a relative one could name
  // either.
  const std::string where = std::filesystem::absolute(path, ec).string();
  if (whole_here.count(where)) return true;
  rt::Failure f;
  std::unique_ptr<rt::FindIndex> index = rt::open_find_index(path, f);
  FindFiles files;
  bool whole = false;
  if (index) f = index->current(files.files(), whole);
  if (index && !f.code && !whole) {
    std::optional<kit::WorkProgress> progress;
    f = index->make(files.files(), false, [&](int64_t n, int64_t m) {
      // The progress line appears at the first call with m of 5000 or more. With 4999 it is not
      // made, the callback keeps returning true, and the work cannot be stopped.
      if (!progress && m >= SHOWN_FROM) progress.emplace("Indexed");
      return !progress || progress->step(n, m);
    });
    whole = !f.code;
  }
  // A stopped or failed making is not remembered, so the next call tries again.
  if (whole) whole_here.insert(where);
  if (f.code == rt::WORK_STOPPED) {
    kit::MESSAGE("Stopped: the find index is made when Find is opened.");
  } else if (f.code) {
    kit::MESSAGE("The find index could not be made: " + f.detail);
  }
  return whole;
}

rt::Failure find_index_problems(const std::filesystem::path& database,
                                const std::function<void(const std::string&)>& report) {
  rt::Failure f;
  std::unique_ptr<rt::FindIndex> index = rt::open_find_index(database.string(), f);
  if (!index) return f;
  FindFiles files;
  return index->problems(files.files(), report);
}

rt::Failure make_find_index_again(const std::filesystem::path& database) {
  rt::Failure f;
  std::unique_ptr<rt::FindIndex> index = rt::open_find_index(database.string(), f);
  if (!index) return f;
  FindFiles files;
  // The true asks for every record again even if the index is whole, and the empty callback means
  // no progress and no stopping.
  return index->make(files.files(), true, {});
}

}  // namespace inv::data
