#pragma once
// COMPANY: carriers, makers and sources of the current file set.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct CompanyRecord {
  rt::Str<35> COMPANY;
  int32_t COMID = 0;
  rt::Str<35> ADDRESS1;
  rt::Str<35> ADDRESS2;
  rt::Str<35> ADDRESS3;
  rt::Str<10> PHONEA;
  rt::Str<14> PHONE1;
  rt::Str<10> PHONEB;
  rt::Str<14> PHONE2;

  static const rt::FileDef layout;
  static const rt::Key KCOMID;
  static const rt::Key KCOMPANY;
};
inline CompanyRecord COM;

namespace file {
extern rt::RecordFile COMPANY;
}  // namespace file

}  // namespace inv::data
