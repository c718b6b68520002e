/*
 * Defines the layout, keys and record file of the attachments, whose disk name is derived from
 * that of the set's item file.
 */
#include "data/records/attach.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// The keys marked true are unique: one owner may have two files of the same name, but not the same
// content twice.
const rt::FileDef AttachRecord::layout = layout::make(
    "ATTACH", "ATT",
    {INV_FIELD(AttachRecord, OWNER), INV_FIELD(AttachRecord, OWNERID), INV_FIELD(AttachRecord, ATTID),
     INV_FIELD(AttachRecord, NAME), INV_FIELD(AttachRecord, KIND), INV_FIELD(AttachRecord, SIZE),
     INV_FIELD(AttachRecord, ADDED), INV_FIELD(AttachRecord, CAPTION), INV_FIELD(AttachRecord, SHA256)},
    {},
    {{"KOWNER", {"OWNER", "OWNERID", "NAME"}},
     {"KCONTENT", {"OWNER", "OWNERID", "SHA256"}, true},
     {"KSHA256", {"SHA256"}},
     {"KATTID", {"ATTID"}, true}});

// The number is the key's position in the layout's key list, so a change of order there must be
// made here too.
const rt::Key AttachRecord::KOWNER{&AttachRecord::layout, 0};
const rt::Key AttachRecord::KCONTENT{&AttachRecord::layout, 1};
const rt::Key AttachRecord::KSHA256{&AttachRecord::layout, 2};
const rt::Key AttachRecord::KATTID{&AttachRecord::layout, 3};

std::string attach_disk_name(const std::string& item_disk_name) {
  const std::string::size_type folder = item_disk_name.find_last_of("\\/");
  const std::string::size_type name = folder == std::string::npos ? 0 : folder + 1;
  // With fewer than three characters after the folder there is no prefix to replace.
  if (item_disk_name.size() < name + 3) return {};
  return item_disk_name.substr(0, name) + "ATT" + item_disk_name.substr(name + 3);
}

namespace file {
// The name is formed when the function is called, so it follows the XME.NAME_INV of that moment.
rt::RecordFile ATTACH(AttachRecord::layout, &data::ATT, [] { return attach_disk_name(XME.NAME_INV.clip()); },
                      set_database);
}  // namespace file

}  // namespace inv::data
