/*
 * Ties the shared name table and form to the location file and to the items' ROOM field. RMTU and
 * RMF pass the same list, and the list names RMF as its form, so a record opened from the table
 * comes back through here.
 */
#include "data/records/inven.h"
#include "data/records/room.h"
#include "data/working_storage.h"
#include "inventory/name_list.h"
#include "inventory/rooms_types.h"
#include "reports/reports.h"

namespace inv::inventory {

namespace {

const NameList& locations() {
  // Filled by position, so the values must follow the order of NameList's members. Static, because
  // the form's functions hold references to it.
  static const NameList list{"RmTu",
                             "RmF",
                             "Locations:",
                             60,
                             "Print location list",
                             reports::ROOR,
                             &data::file::ROOM,
                             data::RoomRecord::BY_ROOM,
                             &data::ROO.ROOM,
                             &data::XME.LASTROOM,
                             data::InvenRecord::BY_LOCATION,
                             &data::INV.ROOM,
                             RMF};
  return list;
}

}  // namespace

void RMTU() { run_name_table(locations()); }
engine::FormResult RMF(const engine::FormRequest& request) { return run_name_form(locations(), request); }

}  // namespace inv::inventory
