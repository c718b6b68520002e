/*
 * Joins forms on different sides of the program by handing the links and find code the functions
 * to call. Each entry in the find list pairs a table's label with a function that takes a record's
 * id and opens the matching form on it. For the dated tasks the item is read first, and their
 * table opens only if that worked.
 */
#include "data/records/records.h"
#include "engine/form/change_record.h"
#include "engine/procedure_scope.h"
#include "find/openers.h"
#include "insurance/businesses.h"
#include "insurance/claims.h"
#include "insurance/policies.h"
#include "inventory/dates.h"
#include "inventory/items.h"
#include "links/pickers.h"
#include "shell/shell.h"

namespace inv::shell {

namespace {

const engine::RecordById ITEM{&data::file::INVEN, data::InvenRecord::KINVID, rt::VarRef(data::INV.INVID), "item"};
const engine::RecordById POLICY{&data::file::INS, data::InsRecord::K__, rt::VarRef(data::INS.SYSID), "policy"};
const engine::RecordById BUSINESS{&data::file::COMPANY, data::CompanyRecord::KCOMID, rt::VarRef(data::COM.COMID),
                                  "business"};
const engine::RecordById CLAIM{&data::file::CLAIMS, data::ClaimsRecord::KCLAID, rt::VarRef(data::CLA.CLAID), "claim"};

// An item's dated tasks, with the item in its buffer as the item form leaves it.
void item_dates(int32_t id) {
  engine::ProcedureScope scope(ITEM.file->label(), "", {ITEM.file});
  // Taken before read_by_id changes the item file's record; being declared after scope, it is also
  // destroyed before scope is.
  rt::RecordFile::Snapshot as_it_was(*ITEM.file);
  if (engine::read_by_id(ITEM, id)) inventory::DATTU(id);
}

}  // namespace

void hand_in_pickers() {
  links::hand_in({inventory::INTYLU, insurance::INSLU, insurance::COMTU});
  find::hand_in({
      {"INVEN", [](int32_t id) { engine::change_by_id(ITEM, id, inventory::INVFF); }},
      {"DATES", item_dates},
      {"INS", [](int32_t id) { engine::change_by_id(POLICY, id, insurance::INSF); }},
      {"COMPANY", [](int32_t id) { engine::change_by_id(BUSINESS, id, insurance::COMF); }},
      {"CLAIMS", [](int32_t id) { engine::change_by_id(CLAIM, id, insurance::CLAF); }},
  });
}

}  // namespace inv::shell
