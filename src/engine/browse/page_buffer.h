#pragma once
// PageBuffer: the rows of the page on screen, at most N, in key order; row 1
// is the top line. Each row holds what its columns show and where its record
// stands, so the page can be refilled from any row.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/records/ordered_list.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

struct PageRow {
  std::vector<std::string> cells;  // display values of the columns
  int32_t pointer = 0;             // record pointer
  int32_t key_pointer = 0;         // key position, kept with a tag
  rt::KeyValue key;                // key value, for positioning
  bool tagged = false;
};

class PageBuffer {
 public:
  explicit PageBuffer(int capacity) : capacity_(capacity) {}

  int count() const { return rows_.count(); }
  bool empty() const { return rows_.count() == 0; }
  bool full() const { return rows_.count() >= capacity_; }
  // Row n (1-based); nullptr when there is none.
  const PageRow* row(int n) const { return rows_.at(n); }
  PageRow* row(int n);
  const PageRow* last() const { return rows_.at(rows_.count()); }
  // Adds at the bottom; true when the top row fell off.
  bool append(const PageRow& r);
  // Adds at the top; true when the bottom row fell off.
  bool prepend(const PageRow& r);
  // Row of the record, 0 when it is not on the page.
  int find(int32_t pointer) const;
  void clear() { rows_.free(); }

 private:
  int capacity_;
  rt::OrderedList<PageRow> rows_;
};

}  // namespace inv::engine
