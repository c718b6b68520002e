#pragma once
// invcfg: the configuration, one record always read and written as record
// number 1 (get(1)), so the file has no key. Fields are only ever added at the
// end: files written before them get them with their defaults when they open.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct InvcfgRecord {
  rt::Str<38> NAME;
  int32_t PRNID = 0;
  rt::Str<8> COLRNAME;
  int16_t FILID = 0;
  // The regional settings (data/configuration.h reads them as rt::Formats);
  // while REGIONAL is 0 the defaults hold, whatever the others say.
  uint8_t REGIONAL = 0;
  rt::Str<3> CURRENCY;     // the currency symbol; may be blank
  uint8_t CURAFTER = 0;    // 1: after the amount
  uint8_t CURSPACE = 0;    // 1: a blank between symbol and digits
  uint8_t DECIMAL = 0;     // character codes of the separators (THOUSANDS 0: none)
  uint8_t THOUSANDS = 0;
  uint8_t DATEORDER = 0;   // 0 M/D/Y, 1 D/M/Y, 2 Y-M-D
  uint8_t DATESEP = 0;
  uint8_t YEARDIGITS = 0;  // 2 or 4

  static const rt::FileDef layout;
};
inline InvcfgRecord INC;

namespace file {
extern rt::RecordFile invcfg;
}  // namespace file

}  // namespace inv::data
