/*
 * Declares the row that links a claim to an item, with its shared buffer and file.
 */
#pragma once
// ITEMLIST: the items of a claim.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct ItemlistRecord {
  int32_t CLAID = 0;
  int32_t INVID = 0;
  int32_t ITEID = 0;
  double AMOUNT = 0;
  rt::Str<7> TASK;
  // As wide as DESCRIP_A in INVEN; it orders the rows within a claim.
  rt::Str<8> DESCRIPA;

  static const rt::FileDef layout;
  static const rt::Key KCLAID;
  static const rt::Key KINVID;
  static const rt::Key KITEID;
};
inline ItemlistRecord ITE;

namespace file {
extern rt::RecordFile ITEMLIST;
}  // namespace file

}  // namespace inv::data
