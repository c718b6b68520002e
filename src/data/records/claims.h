#pragma once
// CLAIMS: claims against a policy of the current file set.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct ClaimsRecord {
  int32_t CLAID = 0;
  int32_t INSID = 0;
  int32_t DATE = 0;
  // DESCRIPTION: DESCRIPA and DESCRIPB.
  rt::Str<8> DESCRIPA;
  rt::Str<35> DESCRIPB;
  rt::Dec<3, 1> TAXES;
  rt::Dec<3, 1> PROFIT;
  rt::Dec<3, 1> OVERHEAD;

  std::string DESCRIPTION() const;
  void set_DESCRIPTION(std::string_view text);

  static const rt::FileDef layout;
  static const rt::Key KCLAID;
  static const rt::Key KDATE;
};
inline ClaimsRecord CLA;

namespace file {
extern rt::RecordFile CLAIMS;
}  // namespace file

}  // namespace inv::data
