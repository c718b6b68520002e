#pragma once
// Where a BrowseTable's rows come from: the records of a file's range in
// key order (RangeReader), or another sequence whose rows each stand at a
// key value and a record pointer and are read one at a time from a place,
// either way (the records a search found). A read that succeeds leaves the
// row's record in the buffers the table's columns show.
#include <cstdint>

#include "platform/runtime/records/key_value.h"

namespace inv::engine {

class RowSource {
 public:
  virtual ~RowSource() = default;

  virtual bool first() = 0;
  virtual bool last() = 0;
  // The row at (value, pointer) or the first one after it.
  virtual bool at_or_after(const rt::KeyValue& value, int32_t pointer) = 0;
  // The row that follows the entry (value, pointer); when that row is gone,
  // the first one after where it stood. before() is the same backwards.
  virtual bool after(const rt::KeyValue& value, int32_t pointer) = 0;
  virtual bool before(const rt::KeyValue& value, int32_t pointer) = 0;
  // Reading on from the last row read.
  virtual bool next() = 0;
  virtual bool previous() = 0;

  // Where the row last read stands.
  virtual int32_t pointer() const = 0;
  virtual rt::KeyValue key() const = 0;
  // The row of (value, pointer) read again; false when it is gone.
  virtual bool reread(const rt::KeyValue& value, int32_t pointer) = 0;
};

}  // namespace inv::engine
