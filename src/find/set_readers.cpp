/*
 * Pairs seven record files with buffers of their own and offers them by index number or as a list.
 * Each file gets a callback that takes its disk name from the shared data::XME record when called.
 */
#include "find/set_readers.h"

#include "data/databases.h"

namespace inv::find {

template <typename Record>
Reader<Record>::Reader(const rt::FileDef& layout, rt::Str<13> data::XmemRecord::*disk_name)
    : file(layout, &record, [disk_name] { return (data::XME.*disk_name).clip(); }, data::set_database) {}

// Each file is given the address of the record beside it, so the object has to stay where it was
// built.
SetReaders::SetReaders()
    : items(data::InvenRecord::layout, &data::XmemRecord::NAME_INV),
      notes(data::NotesRecord::layout, &data::XmemRecord::NAME_NTE),
      dates(data::DatesRecord::layout, &data::XmemRecord::NAME_DAT),
      businesses(data::CompanyRecord::layout, &data::XmemRecord::NAME_COM),
      policies(data::InsRecord::layout, &data::XmemRecord::NAME_INS),
      claims(data::ClaimsRecord::layout, &data::XmemRecord::NAME_CLA),
      lines(data::ItemlistRecord::layout, &data::XmemRecord::NAME_ITE) {}

// Zero matches nothing, even a file whose definition carries it.
rt::RecordFile* SetReaders::indexed(int number) {
  for (rt::RecordFile* f : all())
    if (f->def().find.number == number && number != 0) return f;
  return nullptr;
}

std::vector<rt::RecordFile*> SetReaders::all() {
  return {&items.file, &notes.file, &dates.file, &businesses.file, &policies.file, &claims.file, &lines.file};
}

}  // namespace inv::find
