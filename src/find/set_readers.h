#pragma once
// The files of the current set that Find reads, each with a record buffer
// of its own: reading what it found never disturbs the shared buffers a
// table or form below it holds.
#include <vector>

#include "data/records/records.h"
#include "platform/runtime/records/record_file.h"

namespace inv::find {

template <typename Record>
struct Reader {
  Record record;
  rt::RecordFile file;
  Reader(const rt::FileDef& layout, rt::Str<13> data::XmemRecord::*disk_name);
};

struct SetReaders {
  SetReaders();
  SetReaders(const SetReaders&) = delete;
  SetReaders& operator=(const SetReaders&) = delete;

  Reader<data::InvenRecord> items;
  Reader<data::NotesRecord> notes;
  Reader<data::DatesRecord> dates;
  Reader<data::CompanyRecord> businesses;
  Reader<data::InsRecord> policies;
  Reader<data::ClaimsRecord> claims;
  Reader<data::ItemlistRecord> lines;

  // The file of a number in the find index; nullptr for none of them.
  rt::RecordFile* indexed(int number);
  std::vector<rt::RecordFile*> all();
};

}  // namespace inv::find
