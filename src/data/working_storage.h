#pragma once
// Working storage: records that are declared like files but never opened;
// their fields are the program's global variables.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kit/kit_files.h"
#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

// XMEM: remembered values and the disk names of the current file set.
struct XmemRecord {
  rt::Str<25> LASTTYPE;
  rt::Str<25> LASTROOM;
  rt::Str<30> LASTINSTYPE;
  rt::Str<42> LASTDESCRIP;
  // SETNAMES: the nine disk names, in this order.
  rt::Str<13> NAME_INV;
  rt::Str<13> NAME_INS;
  rt::Str<13> NAME_ROO;
  rt::Str<13> NAME_TYP;
  rt::Str<13> NAME_DAT;
  rt::Str<13> NAME_COM;
  rt::Str<13> NAME_NTE;
  rt::Str<13> NAME_CLA;
  rt::Str<13> NAME_ITE;

  std::string SETNAMES() const;
  void set_SETNAMES(std::string_view text);

  static const rt::FileDef layout;
};
inline XmemRecord XME;

// Print routing (X_P): what the print dialog chose.
struct PrintRouting {
  int16_t COPIES = 0;
  rt::Str<40> FILENAME;
  // DEVICE: one option mark per option of the print dialog.
  rt::Str<1> DEVMARK1;
  rt::Str<1> DEVMARK2;
  rt::Str<1> DEVMARK3;
  rt::Str<1> DEVMARK4;
  rt::Str<1> DEVMARK5;
  rt::Str<1> DEVMARK6;
  rt::Str<1> DEVMARK7;
  rt::Str<1> DEVMARK8;

  std::string DEVICE() const;
  void set_DEVICE(std::string_view text);
};
inline PrintRouting X_P;

// XXC: the colour form's working copy of the 16 palette entries it edits,
// entry 0 first.
struct ColourWork {
  kit::ColourSetRecord::Colour ENTRY[16];
};
inline ColourWork XXC;

// Globals without a file (G:ACTION, G:NOTEFILE, G:NOTEID) and the report
// line and page counters.
namespace action {
constexpr uint8_t NONE = 0;  // also: done
constexpr uint8_t ADD = 1;
constexpr uint8_t CHANGE = 2;
constexpr uint8_t DELETE = 3;
constexpr uint8_t PICK = 4;
}  // namespace action

struct Globals {
  uint8_t ACTION = action::NONE;
  rt::Str<8> NOTEFILE;
  int32_t NOTEID = 0;
  int16_t LINECOUNT = 0;
  int16_t PAGECOUNT = 0;
};
inline Globals G;

namespace file {
// In the file table as number 6; the file manager knows it but never opens it.
extern rt::RecordFile XMEM;
}  // namespace file

}  // namespace inv::data
