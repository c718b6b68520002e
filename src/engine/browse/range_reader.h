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
  // A range over the key's next parts as well (an owner's file and its
  // identifier): the field of the key's second part equals its value, and so on.
  void add_range_part(rt::VarRef field, std::string value);
  bool ranged() const { return !parts_.empty(); }
  // The record in the buffer lies in the range: compared without regard to
  // letter case, except that a value that is a number is compared exactly.
  bool in_range() const;
  // Puts the range value into the buffer's range field (and its next parts).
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
  // Every record pointer of the range in the key's order, read from the
  // key's index alone; visit returns false to stop. False when a read failed.
  bool each_pointer(const std::function<bool(int32_t)>& visit);
  // Reading on from the last record read, without seeking again.
  bool next() override;
  bool previous() override;

  int32_t pointer() const override { return file_.pointer(); }
  rt::KeyValue key() const override { return file_.key_value(key_); }
  bool reread(const rt::KeyValue& value, int32_t pointer) override;

 private:
  struct Part {
    rt::VarRef field;
    std::string value;
    rt::KeyPart compared;  // the value as the key compares it
    bool holds() const;
    void prime() const;
  };
  void add_part(rt::VarRef field, std::string value);

  rt::RecordFile& file_;
  rt::Key key_;
  // The range: the key's first parts and their values, each also as the key
  // compares it.
  std::vector<Part> parts_;
  // The entry the last step read lies in the range: its key's first parts
  // are the range's (a walk of a few fields has no other record text).
  bool walked_in_range() const;
};

}  // namespace inv::engine
