#pragma once
// Reads the records of a table's range in key order, one at a time, from a
// position given by key value and record pointer, so that records with equal
// keys keep their order and a refill starts exactly at the wanted record.
// Every read leaves the record in the file's buffer. The end of the range is
// the end of the data; any other read failure stops the program (file_errors.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/browse/row_source.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

class RangeReader final : public RowSource {
 public:
  RangeReader(rt::RecordFile& file, rt::Key key) : file_(file), key_(key) {}

  // Access mode 2: only records whose field equals value. An empty field
  // reference means the whole file.
  void set_range(rt::VarRef field, std::string value);
  bool ranged() const { return !field_.empty(); }
  // The record in the buffer lies in the range: compared without regard to
  // letter case, except that a value that is a number is compared exactly.
  bool in_range() const;
  // Puts the range value into the buffer's range field.
  void prime_range_field() const;

  bool first() override;
  bool last() override;
  // The record at (value, pointer) or the first one after it.
  bool at_or_after(const rt::KeyValue& value, int32_t pointer) override;
  // The record that follows the entry (value, pointer); when that record is
  // gone, the first one after where it stood.
  bool after(const rt::KeyValue& value, int32_t pointer) override;
  bool before(const rt::KeyValue& value, int32_t pointer) override;
  // Every record of the range, the key's first part being the range field,
  // with only the fields given read; visit runs for each. False when a read
  // failed (the file's error says why).
  bool each(const std::vector<int>& fields, const std::function<void()>& visit);
  // Reading on from the last record read, without seeking again.
  bool next() override;
  bool previous() override;

  int32_t pointer() const override { return file_.pointer(); }
  rt::KeyValue key() const override { return file_.key_value(key_); }
  bool reread(const rt::KeyValue& value, int32_t pointer) override;

 private:
  rt::RecordFile& file_;
  rt::Key key_;
  rt::VarRef field_;
  std::string value_;
};

}  // namespace inv::engine
