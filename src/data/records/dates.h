#pragma once
// DATES: the dated tasks of the items of the current file set.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct DatesRecord {
  int32_t INVID = 0;
  int32_t DATID = 0;
  int32_t FLAG = 0;
  int32_t ITEMDATE = 0;
  rt::Str<20> TASK;
  rt::Str<60> DESCRIPTION;

  static const rt::FileDef layout;
  static const rt::Key KITEMDATE;
  static const rt::Key KDATID;
};
inline DatesRecord DAT;

namespace file {
extern rt::RecordFile DATES;
}  // namespace file

}  // namespace inv::data
