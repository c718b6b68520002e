/*
 * Keeps the policy text and policy identifier of the item in the INVEN buffer in step with the INS
 * file, and checks or deletes the records that hang on an item. The policy functions read through
 * the shared INS buffer, so each takes a snapshot of that file before its first read. A picked
 * policy is left in that buffer, and link_to_buffer_policy copies it into the item before the
 * snapshot ends.
 */
#include "inventory/item_links.h"

#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "attachments/removing.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "inventory/dates.h"
#include "links/notes.h"
#include "links/pickers.h"
#include "links/policy_links.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"

namespace inv::inventory {

namespace {

// INSLU in lookup mode from the policy in the buffer; true when a policy was
// picked (it is in the buffer).
bool lookup_policy() { return engine::pick_with(links::policy_table); }

void link_to_buffer_policy() {
  data::INV.INSUR = data::INS.TYPE.view();
  data::INV.INS_SYSID = data::INS.SYSID;
}

}  // namespace

bool take_policy(engine::RecordForm& form, bool validate) {
  // Handled before validate is looked at, so clearing the text drops the link even when validation
  // is off.
  if (data::INV.INSUR.blank()) {
    data::INV.INS_SYSID = 0;
    return true;
  }
  if (!validate) return true;
  rt::RecordFile::Snapshot keep(data::file::INS);
  const std::string typed = data::INV.INSUR.clip();
  // Of several policies of one type the item stays with the one it has.
  if (links::read_policy(data::INV.INS_SYSID) && rt::equal_nocase(data::INS.TYPE.clip(), typed)) return true;
  data::file::INS.clear();
  data::INS.TYPE = typed;
  data::file::INS.get(data::InsRecord::KTYPE);
  if (!engine::ended(data::file::INS)) {
    data::INV.INS_SYSID = data::INS.SYSID;  // the text stays as typed
    return true;
  }
  bool picked = lookup_policy();
  form.redraw_frame();
  if (!picked) {
    rt::beep();
    return false;
  }
  // A picked policy replaces the typed text as well, whereas the direct match above sets the
  // identifier alone.
  link_to_buffer_policy();
  form.display();
  return true;
}

void pick_policy() {
  rt::RecordFile::Snapshot keep(data::file::INS);
  if (!links::read_policy(data::INV.INS_SYSID)) {
    data::INV.INS_SYSID = 0;
    data::file::INS.clear();
    data::INS.TYPE = data::INV.INSUR.view();
  }
  if (lookup_policy()) link_to_buffer_policy();
}

int32_t policy_expiration(int32_t policy) {
  rt::RecordFile::Snapshot keep(data::file::INS);
  // The return value is taken before keep is destroyed, so it comes from the policy just read.
  return links::read_policy(policy) ? data::INS.EXPIRATION : 0;
}

bool item_claimed(int32_t item) {
  rt::RecordFile& claimed = data::file::ITEMLIST;
  rt::RecordFile::Snapshot keep(claimed);
  claimed.clear();
  data::ITE.INVID = item;
  claimed.get(data::ItemlistRecord::KINVID);
  return !engine::ended(claimed);
}

int delete_item_attachments(int32_t item) {
  // The first non-zero code ends the sequence, and the later steps are not run.
  if (int e = delete_item_tasks(item)) return e;
  if (int e = links::delete_note("INVEN", item)) return e;
  return attachments::delete_owner_links({"INVEN", item});
}

}  // namespace inv::inventory
