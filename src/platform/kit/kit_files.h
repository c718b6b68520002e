#pragma once
// The kit's own record files: the help pages (DAD_Help, prefix LDH) and the
// colour sets (prefix YCM). help_pages_file() is declared in kit.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::kit {

// One help page: up to three help lines of a procedure and label.
struct HelpPageRecord {
  // HELPNAME: PROCNAME and LABELNAME.
  rt::Str<12> PROCNAME;
  rt::Str<18> LABELNAME;
  uint8_t COLORFG = 0;
  uint8_t COLORBG = 0;
  // G_TEXT: LINE1, LINE2 and LINE3.
  rt::Str<79> LINE1;
  rt::Str<79> LINE2;
  rt::Str<77> LINE3;
  rt::Str<1> SELECT;
  rt::Dec<7, 0> UPDATED;
  uint8_t EXPORT = 0;

  std::string HELPNAME() const;
  void set_HELPNAME(std::string_view text);
  std::string G_TEXT() const;
  void set_G_TEXT(std::string_view text);

  static const rt::FileDef layout;
  static const rt::Key K_HELP;
};
inline HelpPageRecord LDH;

// The disk name the help pages file opens under (CALLBASE sets it).
std::string& help_pages_disk_name();  // "DAD_HELP.dat" until set

// One colour set: 16 palette entries of red, green and blue, 0 to 63.
struct ColourSetRecord {
  struct Colour {
    uint8_t VRED = 0;
    uint8_t VGREEN = 0;
    uint8_t VBLUE = 0;
  };
  rt::Str<20> SETNAME;
  // G_COLORS: the 16 entries, entry 0 first; stored as VRED_0, VGREEN_0, ...
  Colour G_COLOR[16];

  // The 48 intensities as one string of bytes, entry 0 first.
  std::string G_COLORS() const;
  void set_G_COLORS(std::string_view bytes);

  static const rt::FileDef layout;
  static const rt::Key K_SET;
};
inline ColourSetRecord YCM;

// "LDycm.dat" in the working directory; never created by the program.
rt::RecordFile& colour_file();

}  // namespace inv::kit
