#pragma once
// PRNCFG: the printers and their control codes (decimal text), shared by all sets.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct PrncfgRecord {
  rt::Str<20> PRINTER;
  int32_t PRNID = 0;
  rt::Str<80> SETUP;
  rt::Str<80> CONDENSE;
  rt::Str<80> FINISHUP;

  static const rt::FileDef layout;
  static const rt::Key KPRINTER;
  static const rt::Key KPRNID;
};
inline PrncfgRecord PRN;

namespace file {
extern rt::RecordFile PRNCFG;
}  // namespace file

}  // namespace inv::data
