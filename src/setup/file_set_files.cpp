#include <string>

#include "data/fil_stp.h"
#include "data/records/records.h"
#include "platform/runtime/procedures/procedures.h"
#include "setup/file_sets.h"

namespace inv::setup {

namespace {

// The current set's disk names come back however the removal ends (Esc in
// the stop box ends the program from inside it).
class CurrentSetNames {
 public:
  CurrentSetNames() = default;
  ~CurrentSetNames() { data::FIL_STP(); }
  CurrentSetNames(const CurrentSetNames&) = delete;
  CurrentSetNames& operator=(const CurrentSetNames&) = delete;
};

}  // namespace

bool FIL_DEL() {
  CurrentSetNames restore;
  data::form_set_names(data::FIL.FILID);
  rt::RecordFile* const files[] = {&data::file::INS,    &data::file::INVEN,    &data::file::ROOM,
                                   &data::file::TYPES,  &data::file::DATES,    &data::file::NOTES,
                                   &data::file::CLAIMS, &data::file::ITEMLIST, &data::file::COMPANY,
                                   &data::file::ATTACH};
  for (rt::RecordFile* f : files) f->close();
  bool all_gone = true;
  for (rt::RecordFile* f : files) {
    f->remove();
    if (f->error() == rt::error_code::NONE || f->error() == rt::error_code::FILE_NOT_FOUND) continue;
    all_gone = false;
    rt::stop_box(std::to_string(f->error()) + " " + f->error_text());
  }
  return all_gone;
}

}  // namespace inv::setup
