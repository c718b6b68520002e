#pragma once
// ATTACH: the files attached to the records of the current file set (photos,
// receipts, documents). A record links one owner (an item, a policy, a
// business, a claim or a claim item: its file label and identifier) to one
// content, kept beside the records by its SHA-256 digest (rt::Contents);
// several links may share a content, which goes with its last link.
#include <cstdint>
#include <string>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct AttachRecord {
  rt::Str<8> OWNER;    // the owner's file label: "INVEN", "INS", "COMPANY", "CLAIMS", "ITEMLIST"
  int32_t OWNERID = 0;
  int32_t ATTID = 0;
  rt::Str<80> NAME;    // the file's name as it was added, without its folder
  rt::Str<4> KIND;     // "JPEG", "PNG", "HEIC", "PDF" or "file", told from the content
  int32_t SIZE = 0;    // bytes
  int32_t ADDED = 0;   // the day it was added
  rt::Str<60> CAPTION;
  rt::Str<64> SHA256;  // the content's digest, lower-case hexadecimal

  static const rt::FileDef layout;
  static const rt::Key KOWNER;    // an owner's files by name
  static const rt::Key KCONTENT;  // unique: a content is linked to an owner once
  static const rt::Key KSHA256;   // the links of a content
  static const rt::Key KATTID;
};
inline AttachRecord ATT;

// The disk name of the attachments of the set whose item file is named
// item_disk_name ("DATA\\INV00001" -> "DATA\\ATT00001"); empty while no names
// are formed.
std::string attach_disk_name(const std::string& item_disk_name);

namespace file {
extern rt::RecordFile ATTACH;  // disk name from XME.NAME_INV
}  // namespace file

}  // namespace inv::data
