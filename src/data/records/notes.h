#pragma once
// NOTES: one note per owning record (NTE.FILE names the owner's file).
#include <cstdint>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct NotesRecord {
  rt::Str<8> FILE;
  int32_t SYSID = 0;
  rt::Memo<1890> NOTES;

  // The note is edited and printed as 30 lines of 63 characters, kept one
  // after another in NOTES.
  static constexpr int LINES = 30;
  static constexpr int LINE_LENGTH = 63;

  static const rt::FileDef layout;
  static const rt::Key KNOTES;
};
inline NotesRecord NTE;

namespace file {
extern rt::RecordFile NOTES;
}  // namespace file

}  // namespace inv::data
