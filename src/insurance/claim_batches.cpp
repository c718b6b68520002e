// The batch processes of the line table: "Add items" and "Remove tagged".
#include <optional>
#include <string>

#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "engine/file_errors.h"
#include "engine/procedure_scope.h"
#include "insurance/claim_parts.h"
#include "insurance/claims.h"
#include "insurance/policies.h"
#include "links/policy_links.h"
#include "platform/kit/boxes.h"
#include "platform/runtime/values/strings.h"
#include "reports/family/batch_run.h"

namespace inv::insurance {

namespace {

// The type of a policy; none when the policy is gone. The INS buffer stays
// as it was (the printed claim reads it).
std::optional<std::string> policy_type(int32_t policy) {
  rt::RecordFile::Snapshot keep(data::file::INS);
  if (!links::read_policy(policy)) return std::nullopt;
  return data::INS.TYPE.clip();
}

// The highest line identifier; 0 when there are no lines.
int32_t highest_line_id() {
  rt::RecordFile& lines = data::file::ITEMLIST;
  lines.set_end(data::ItemlistRecord::KITEID);
  lines.previous();
  return engine::ended(lines) ? 0 : data::ITE.ITEID;
}

}  // namespace

void ITEA_P() {
  engine::ProcedureScope scope("ITEA_P", "Process", {&data::file::INS, &data::file::ITEMLIST});
  const std::optional<std::string> type = policy_type(data::CLA.INSID);
  if (!type) {
    kit::MESSAGE("The claim's policy no longer exists, so no items can be added.");
    return;
  }
  const std::string type_key = rt::upper(*type);
  const int32_t claim = data::CLA.CLAID;
  int32_t next = highest_line_id() + 1;

  reports::Batch b;
  b.procedure = "ITEA_P";
  b.files = {&data::file::ITEMLIST};
  b.records.file = &data::file::INVEN;
  b.records.order = reports::Order::Range;
  b.records.key = data::InvenRecord::KINSUR;
  b.records.range = {[&type] { data::INV.INSUR = *type; },
                     [&type_key] { return rt::upper(data::INV.INSUR.clip()) == type_key; }};
  b.each = [claim, &next] {
    rt::RecordFile& lines = data::file::ITEMLIST;
    for (;;) {
      lines.clear();
      data::ITE.ITEID = next;
      data::ITE.CLAID = claim;
      data::ITE.INVID = data::INV.INVID;
      data::ITE.DESCRIPA = data::INV.DESCRIP_A.view();
      // The extended value to the cent: the product of whole cents is exact.
      data::ITE.AMOUNT = static_cast<double>(data::INV.VALUE.scaled) * data::INV.QTY / 100;
      data::ITE.TASK = "Replace";
      lines.add();
      if (lines.error() == 0) {
        ++next;
        return 0;
      }
      if (!rt::is_duplicate_key(lines.error())) return lines.error();
      // Refused: the item is on a claim already (it is passed over), or
      // another copy of the program took the number meanwhile.
      const int32_t highest = highest_line_id();
      if (highest < next) return 0;
      next = highest + 1;
    }
  };
  reports::run_batch(b);
}

void ITER_PT() {
  reports::Batch b;
  b.procedure = "ITER_PT";
  b.files = {&data::file::NOTES};
  b.records.file = &data::file::ITEMLIST;
  b.records.order = reports::Order::Tags;
  // The tags are the line table's, of the claim in memory.
  b.records.select = [] { return data::ITE.CLAID == data::CLA.CLAID; };
  attachments::OwnerLinks attached;
  b.each = [&attached] { return delete_line_with_notes(attached); };
  reports::run_batch(b);
}

}  // namespace inv::insurance
