#pragma once
// INS: the insurance policies of the current file set.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct InsRecord {
  int32_t SYSID = 0;
  rt::Str<30> TYPE;
  rt::Str<30> POLICY;
  rt::Str<35> COMPANY;
  int32_t COMID = 0;
  int32_t START = 0;
  int32_t EXPIRATION = 0;
  rt::Dec<9, 2> PREMIUM;

  static const rt::FileDef layout;
  static const rt::Key KTYPE;
  static const rt::Key K__;
};
inline InsRecord INS;

namespace file {
extern rt::RecordFile INS;
}  // namespace file

}  // namespace inv::data
