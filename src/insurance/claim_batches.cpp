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

  reports::Batch b;
  b.procedure = "ITEA_P";
  b.files = {&data::file::ITEMLIST, &data::file::CLAIMS};
  b.records.file = &data::file::INVEN;
  b.records.order = reports::Order::Range;
  b.records.key = data::InvenRecord::KINSUR;
  b.records.range = {[&type] { data::INV.INSUR = *type; },
                     [&type_key] { return rt::upper(data::INV.INSUR.clip()) == type_key; }};
  // Lines only for a claim that is still there.
  b.check = [claim] {
    rt::RecordFile& claims = data::file::CLAIMS;
    rt::RecordFile::Snapshot keep(claims);
    claims.clear();
    data::CLA.CLAID = claim;
    claims.get(data::ClaimsRecord::KCLAID);
    return engine::ended(claims) ? std::string("This claim was deleted by another copy of inv.") : std::string();
  };
  b.each = [claim] {
    rt::RecordFile& lines = data::file::ITEMLIST;
    lines.clear();
    data::ITE.CLAID = claim;
    data::ITE.INVID = data::INV.INVID;
    data::ITE.DESCRIPA = data::INV.DESCRIP_A.view();
    // The extended value to the cent: the product of whole cents is exact.
    data::ITE.AMOUNT = static_cast<double>(data::INV.VALUE.scaled) * data::INV.QTY / 100;
    data::ITE.TASK = "Replace";
    // Numbered inside the batch's write, after every line any copy has added.
    lines.add_numbered(data::ItemlistRecord::KITEID);
    // Refused: the item is on a claim already, and is passed over.
    return rt::is_duplicate_key(lines.error()) ? 0 : lines.error();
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
