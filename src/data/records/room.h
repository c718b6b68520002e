#pragma once
// ROOM: the locations of the current file set.
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct RoomRecord {
  rt::Str<25> ROOM;

  static const rt::FileDef layout;
  static const rt::Key BY_ROOM;
};
inline RoomRecord ROO;

namespace file {
extern rt::RecordFile ROOM;
}  // namespace file

}  // namespace inv::data
