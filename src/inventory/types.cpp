/*
 * Ties the shared name table and form to the type file and to the items' TYPE field. The list
 * carries TYF as its form, so the table started by TYTU opens its records through the same list
 * that TYF passes on.
 */
#include "data/records/inven.h"
#include "data/records/types.h"
#include "data/working_storage.h"
#include "inventory/name_list.h"
#include "inventory/rooms_types.h"
#include "reports/reports.h"

namespace inv::inventory {

namespace {

const NameList& item_types() {
  // Filled by position in the order of NameList's members; several neighbours share a type, so the
  // compiler would not notice a swap.
  static const NameList list{"TyTu",
                             "TyF",
                             "Types",
                             62,
                             "Print types list",
                             reports::TYPR,
                             &data::file::TYPES,
                             data::TypesRecord::BY_TYPE,
                             &data::TYP.TYPE,
                             &data::XME.LASTTYPE,
                             data::InvenRecord::BY_TYPE,
                             &data::INV.TYPE,
                             TYF};
  return list;
}

}  // namespace

void TYTU() { run_name_table(item_types()); }
engine::FormResult TYF(const engine::FormRequest& request) { return run_name_form(item_types(), request); }

}  // namespace inv::inventory
