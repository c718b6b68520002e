/*
 * Describes an inventory item's stored fields, its keys and its find parts, and ties them to the
 * buffer INV. The description is stored as two fields but read, written and searched as one text
 * through the group DESCRIP.
 */
#include "data/records/inven.h"

#include "data/databases.h"
#include "data/records/group_text.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// DESCRIP spans two fields from DESCRIP_A, so DESCRIP_B must stay right behind it in this list.
// Find parts may name the group, but key parts are looked up among the fields alone, which is why
// the keys name DESCRIP_A.
const rt::FileDef InvenRecord::layout = layout::found(layout::make(
    "INVEN", "INV",
    {INV_FIELD(InvenRecord, TYPE),      INV_FIELD(InvenRecord, INVID),     INV_FIELD(InvenRecord, SOUID),
     INV_FIELD(InvenRecord, MAKID),     INV_FIELD(InvenRecord, INS_SYSID), INV_FIELD(InvenRecord, QTY),
     INV_FIELD(InvenRecord, COST),      INV_FIELD(InvenRecord, VALUE),     INV_FIELD(InvenRecord, BANK),
     INV_FIELD(InvenRecord, CHECK),     INV_FIELD(InvenRecord, INVOICE),   INV_FIELD(InvenRecord, INSVALUE),
     INV_FIELD(InvenRecord, DESCRIP_A), INV_FIELD(InvenRecord, DESCRIP_B), INV_FIELD(InvenRecord, MAKER),
     INV_FIELD(InvenRecord, SERIAL),    INV_FIELD(InvenRecord, MODEL),     INV_FIELD(InvenRecord, SELLOR),
     INV_FIELD(InvenRecord, DATEDESC),  INV_FIELD(InvenRecord, DATE),      INV_FIELD(InvenRecord, ROOM),
     INV_FIELD(InvenRecord, INSUR)},
    {{"DESCRIP", "DESCRIP_A", 2}},
    {{"BY_LOCATION", {"ROOM", "DESCRIP_A"}},
     {"BY_TYPE", {"TYPE", "DESCRIP_A"}},
     {"KINSUR", {"INSUR", "DESCRIP_A"}},
     {"KINS_SYSID", {"INS_SYSID"}},
     {"KINVID", {"INVID"}, true}}),
    layout::FIND_ITEMS, {"DESCRIP", "MAKER", "SERIAL", "MODEL", "SELLOR", "BANK", "INVOICE", "ROOM", "TYPE", "INSUR"});

// Each number is a position in the key list above and must move with it.
const rt::Key InvenRecord::BY_LOCATION{&InvenRecord::layout, 0};
const rt::Key InvenRecord::BY_TYPE{&InvenRecord::layout, 1};
const rt::Key InvenRecord::KINSUR{&InvenRecord::layout, 2};
const rt::Key InvenRecord::KINS_SYSID{&InvenRecord::layout, 3};
const rt::Key InvenRecord::KINVID{&InvenRecord::layout, 4};

std::string InvenRecord::DESCRIP() const { return group::join(DESCRIP_A, DESCRIP_B); }
// The parts go in the same order as in DESCRIP(), or a text written here would read back with its
// halves swapped.
void InvenRecord::set_DESCRIP(std::string_view text) { group::split(text, DESCRIP_A, DESCRIP_B); }

namespace file {
rt::RecordFile INVEN(InvenRecord::layout, &INV, [] { return XME.NAME_INV.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
