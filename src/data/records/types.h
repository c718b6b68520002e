#pragma once
// TYPES: the item types of the current file set.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct TypesRecord {
  rt::Str<25> TYPE;

  static const rt::FileDef layout;
  static const rt::Key BY_TYPE;
};
inline TypesRecord TYP;

namespace file {
extern rt::RecordFile TYPES;
}  // namespace file

}  // namespace inv::data
