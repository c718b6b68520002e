#pragma once
// Tables driven key by key as the program drives them, without a terminal:
// before each key the open reads are dropped, as the program's key wait drops
// them, and the keys a form reads while it is open are queued ahead.
#include <memory>
#include <string>
#include <vector>

#include "engine/browse/browse_table.h"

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

}  // namespace inv::bench
