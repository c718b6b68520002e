/*
 * Describes the kit's two record files field by field and keeps one RecordFile object for each.
 * The layouts and keys are built during static initialisation, the file objects at the first call
 * of their accessor, with the global records LDH and YCM as their buffers. Groups and keys refer
 * to fields by position, so the order of each field list matters.
 */
#include "platform/kit/kit_files.h"

#include <cstddef>

#include "platform/kit/help.h"
#include "platform/runtime/records/record_file.h"

namespace inv::kit {

namespace {

// A group's text cut into its parts: short text leaves the rest blank.
template <int... N>
void split(std::string_view text, rt::Str<N>&... parts) {
  (parts.take_from(text), ...);
}

rt::FieldDef byte_field(std::string name, std::size_t offset) {
  return {std::move(name), rt::FieldType::Byte, offset, 1, 0, 0};
}

rt::FileDef help_layout() {
  rt::FileDef def;
  def.label = "DAD_Help";
  def.prefix = "LDH";
  def.fields = {INV_FIELD(HelpPageRecord, PROCNAME), INV_FIELD(HelpPageRecord, LABELNAME),
                INV_FIELD(HelpPageRecord, COLORFG),  INV_FIELD(HelpPageRecord, COLORBG),
                INV_FIELD(HelpPageRecord, LINE1),    INV_FIELD(HelpPageRecord, LINE2),
                INV_FIELD(HelpPageRecord, LINE3),    INV_FIELD(HelpPageRecord, SELECT),
                INV_FIELD(HelpPageRecord, UPDATED),  INV_FIELD(HelpPageRecord, EXPORT)};
  // A group gives its first field's index and a count: 4 and 3 cover LINE1 to LINE3. A field
  // inserted earlier in the list shifts these numbers and the key's.
  def.groups = {{"HELPNAME", 0, 2}, {"G_TEXT", 4, 3}};
  // A group key part compares as the string of its fields: its parts in order.
  def.keys = {{"K_HELP", {0, 1}, true, false}};
  return def;
}

rt::FileDef colour_layout() {
  rt::FileDef def;
  def.label = "LDycm";
  def.prefix = "YCM";
  def.create_when_missing = false;
  def.fields = {INV_FIELD(ColourSetRecord, SETNAME)};
  for (std::size_t i = 0; i < 16; ++i) {
    // Each entry takes three bytes, so VBLUE_2 lies 2 * 3 + 2 = 8 bytes into G_COLOR. The fields
    // follow SETNAME in the same order, which makes them indexes 1 to 48 for the group below.
    std::size_t entry = offsetof(ColourSetRecord, G_COLOR) + i * sizeof(ColourSetRecord::Colour);
    std::string n = std::to_string(i);
    def.fields.push_back(byte_field("VRED_" + n, entry + offsetof(ColourSetRecord::Colour, VRED)));
    def.fields.push_back(byte_field("VGREEN_" + n, entry + offsetof(ColourSetRecord::Colour, VGREEN)));
    def.fields.push_back(byte_field("VBLUE_" + n, entry + offsetof(ColourSetRecord::Colour, VBLUE)));
  }
  def.groups = {{"G_COLORS", 1, 48}};
  def.keys = {{"K_SET", {0}, true, false}};
  return def;
}

}  // namespace

const rt::FileDef HelpPageRecord::layout = help_layout();
const rt::Key HelpPageRecord::K_HELP{&HelpPageRecord::layout, 0};

std::string HelpPageRecord::HELPNAME() const { return PROCNAME.str() + LABELNAME.str(); }
// The first 12 characters go to PROCNAME and the next 18 to LABELNAME, so a shorter procedure name
// must come padded to 12.
void HelpPageRecord::set_HELPNAME(std::string_view text) {
  split(text, PROCNAME, LABELNAME);
}
std::string HelpPageRecord::G_TEXT() const { return LINE1.str() + LINE2.str() + LINE3.str(); }
void HelpPageRecord::set_G_TEXT(std::string_view text) {
  split(text, LINE1, LINE2, LINE3);
}

const rt::FileDef ColourSetRecord::layout = colour_layout();
const rt::Key ColourSetRecord::K_SET{&ColourSetRecord::layout, 0};

std::string ColourSetRecord::G_COLORS() const {
  std::string bytes;
  for (const auto& c : G_COLOR) {
    bytes.push_back(static_cast<char>(c.VRED));
    bytes.push_back(static_cast<char>(c.VGREEN));
    bytes.push_back(static_cast<char>(c.VBLUE));
  }
  return bytes;
}

void ColourSetRecord::set_G_COLORS(std::string_view bytes) {
  std::size_t i = 0;
  // Past the end of the string this yields 0: six bytes set entries 0 and 1 and turn the other 14
  // black. Bytes after the 48th are ignored.
  auto take = [&] { return i < bytes.size() ? static_cast<uint8_t>(bytes[i++]) : uint8_t{0}; };
  for (auto& c : G_COLOR) {
    c.VRED = take();
    c.VGREEN = take();
    c.VBLUE = take();
  }
}

std::string& help_pages_disk_name() {
  static std::string name = "DAD_HELP.dat";
  return name;
}

rt::RecordFile& help_pages_file() {
  // The name is passed as a function because help_pages_disk_name() can be changed after this
  // object is made.
  static rt::RecordFile file(HelpPageRecord::layout, &LDH, [] { return help_pages_disk_name(); });
  return file;
}

rt::RecordFile& colour_file() {
  static rt::RecordFile file(ColourSetRecord::layout, &YCM, [] { return std::string("LDycm.dat"); });
  return file;
}

}  // namespace inv::kit
