#pragma once
// Tables driven key by key as the program drives them, without a terminal:
// before each key the open reads are dropped, as the program's key wait drops
// them, and the keys a form reads while it is open are queued ahead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/browse/browse_table.h"
#include "support/measure.h"

namespace inv::bench {

// A fixed clock and no input device: a key a script forgot stops the
// program instead of waiting. Call once, first.
void headless();

// The keys that type a text.
std::vector<int> typed(const std::string& text);

// A table opened through the kit's file manager (as BrowseTable::open does),
// closed when it goes.
class OpenTable {
 public:
  explicit OpenTable(engine::BrowseConfig config);
  ~OpenTable();
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

  engine::BrowseTable& table() { return *table_; }
  // One key, with the keys that a form it opens reads queued first. Every
  // queued key must be taken, and the page may never hold more than its N
  // rows: either fault stops the program.
  void key(int k, const std::vector<int>& then = {});
  void keys(const std::vector<int>& ks);

 private:
  std::unique_ptr<engine::BrowseTable> table_;
};

// Keys timed as one piece of work, `repeat` times over.
struct KeyRun {
  std::string name;
  int repeat;
  std::vector<int> keys;
};
// The keys every table answers: across the page edges, PgDn and PgUp,
// Ctrl+PgDn and Ctrl+PgUp, End and Home, grey * (a tag flipped where the
// table tags) and Up.
std::vector<KeyRun> every_table_key();

// One table on a large file and on a small one: `make()` is its
// configuration, whose file each of the two takes the place of; `start` the
// keys that bring an open table to where the timed keys begin.
struct TableSizes {
  std::string procedure;
  std::function<engine::BrowseConfig()> make;
  rt::RecordFile& large;
  rt::RecordFile& small;
  std::vector<int> start;
  Sides sides;  // what the two files hold
};
// Opening and closing the table 20 times, then each run of keys, on the
// large file against the small one, alternately after a round that warms the
// caches for both; each ratio of the medians against `bound`.
void key_ratios(Checks& checks, const TableSizes& table, const std::vector<KeyRun>& runs, double bound = 1.5,
                int rounds = 7);

}  // namespace inv::bench
