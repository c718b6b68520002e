/*
 * Declares the item record, its single program-wide buffer INV and the file that works on it. Code
 * sets or reads fields in INV, and the file is bound to that same object.
 */
#pragma once
// INVEN: the items of the current file set.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct InvenRecord {
  rt::Str<25> TYPE;
  int32_t INVID = 0;
  int32_t SOUID = 0;
  int32_t MAKID = 0;
  // Not unique in KINS_SYSID, so many items can carry the same value.
  int32_t INS_SYSID = 0;
  int32_t QTY = 0;
  rt::Dec<11, 2> COST;
  rt::Dec<11, 2> VALUE;
  rt::Str<25> BANK;
  int32_t CHECK = 0;
  rt::Str<25> INVOICE;
  rt::Dec<11, 2> INSVALUE;
  // DESCRIP: DESCRIP_A and DESCRIP_B.
  rt::Str<8> DESCRIP_A;
  // Holds characters 9 to 42 of DESCRIP.
  rt::Str<34> DESCRIP_B;
  rt::Str<35> MAKER;
  rt::Str<25> SERIAL;
  rt::Str<25> MODEL;
  rt::Str<35> SELLOR;
  rt::Str<25> DATEDESC;
  int32_t DATE = 0;
  rt::Str<25> ROOM;
  rt::Str<30> INSUR;

  std::string DESCRIP() const;
  void set_DESCRIP(std::string_view text);

  static const rt::FileDef layout;
  static const rt::Key BY_LOCATION;
  static const rt::Key BY_TYPE;
  static const rt::Key KINSUR;
  static const rt::Key KINS_SYSID;
  static const rt::Key KINVID;
};
// Being inline, this is one object shared by every source file that includes the header.
inline InvenRecord INV;

namespace file {
extern rt::RecordFile INVEN;  // disk name XME.NAME_INV
}  // namespace file

}  // namespace inv::data
