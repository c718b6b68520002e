/*
 * Maps an owner's file label to the record file, key, identifier field and title of its kind,
 * through one table. The existence check and the title both look the label up there, so a new kind
 * of owner needs only a new row. The check reads through the file's shared buffer and puts it
 * back; the title only reads what the buffer already holds.
 */
#include "attachments/owner.h"

#include "data/records/claims.h"
#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "engine/file_errors.h"
#include "platform/kit/open_for_now.h"
#include "platform/runtime/values/strings.h"

namespace inv::attachments {

namespace {

// Each kind of owner: its file, the key of its identifier, that identifier's
// field, and what its title says.
struct Kind {
  const char* label;
  rt::RecordFile* file;
  const rt::Key* key;
  // Points into the shared record buffer, so writing through it sets the key field for the next
  // get.
  int32_t* id;
  std::string (*title)();
};

const Kind KINDS[] = {
    {"INVEN", &data::file::INVEN, &data::InvenRecord::KINVID, &data::INV.INVID,
     [] { return "Item: " + rt::clip(data::INV.DESCRIP()); }},
    {"INS", &data::file::INS, &data::InsRecord::K__, &data::INS.SYSID,
     [] { return "Policy: " + data::INS.TYPE.clip(); }},
    {"COMPANY", &data::file::COMPANY, &data::CompanyRecord::KCOMID, &data::COM.COMID,
     [] { return "Business: " + data::COM.COMPANY.clip(); }},
    {"CLAIMS", &data::file::CLAIMS, &data::ClaimsRecord::KCLAID, &data::CLA.CLAID,
     [] { return "Claim: " + rt::clip(data::CLA.DESCRIPTION()); }},
    // The claim item's form keeps the item it claims in the item buffer.
    {"ITEMLIST", &data::file::ITEMLIST, &data::ItemlistRecord::KITEID, &data::ITE.ITEID,
     [] { return "Claim item: " + rt::clip(data::INV.DESCRIP()); }},
};

// Labels must match exactly; an unknown one gives null, which both callers handle.
const Kind* kind_of(const std::string& label) {
  for (const Kind& k : KINDS)
    if (label == k.label) return &k;
  return nullptr;
}

}  // namespace

bool owner_exists(const Owner& owner) {
  const Kind* k = kind_of(owner.file);
  if (!k || owner.id == 0) return false;
  rt::RecordFile& file = *k->file;
  kit::OpenForNow open(file, false);
  if (!open.ok()) return false;
  // Declared after open, so it is destroyed first: buffer and position are restored before open is
  // undone.
  rt::RecordFile::Snapshot keep(file);
  // Emptying the buffer first leaves the identifier as its only value for the keyed read.
  file.clear();
  *k->id = owner.id;
  file.get(*k->key);
  return !engine::ended(file);
}

std::string owner_title(const Owner& owner) {
  const Kind* k = kind_of(owner.file);
  return k ? k->title() : std::string("Attachments");
}

}  // namespace inv::attachments
