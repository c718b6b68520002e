#pragma once
// invcfg: the configuration, one record always read and written as record
// number 1 (get(1)), so the file has no key.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct InvcfgRecord {
  rt::Str<38> NAME;
  int32_t PRNID = 0;
  rt::Str<8> COLRNAME;
  int16_t FILID = 0;

  static const rt::FileDef layout;
};
inline InvcfgRecord INC;

namespace file {
extern rt::RecordFile invcfg;
}  // namespace file

}  // namespace inv::data
