#pragma once
// FIL: the inventory file sets, shared by all sets.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct FilRecord {
  int32_t FILID = 0;
  rt::Str<25> NAME;

  static const rt::FileDef layout;
  static const rt::Key KFILID;
  static const rt::Key KNAME;
};
inline FilRecord FIL;

namespace file {
extern rt::RecordFile FIL;
}  // namespace file

}  // namespace inv::data
