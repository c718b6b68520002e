/*
 * Sets up ITEMLIST over the buffer ITE, with three keys and the disk name taken from XME.
 */
#include "data/records/itemlist.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// KCLAID sorts a claim's rows by DESCRIPA and allows ties. KINVID is unique over INVID alone, so
// it covers the whole file rather than one claim.
const rt::FileDef ItemlistRecord::layout = layout::make(
    "ITEMLIST", "ITE",
    {INV_FIELD(ItemlistRecord, CLAID), INV_FIELD(ItemlistRecord, INVID), INV_FIELD(ItemlistRecord, ITEID),
     INV_FIELD(ItemlistRecord, AMOUNT), INV_FIELD(ItemlistRecord, TASK), INV_FIELD(ItemlistRecord, DESCRIPA)},
    {}, {{"KCLAID", {"CLAID", "DESCRIPA"}}, {"KINVID", {"INVID"}, true}, {"KITEID", {"ITEID"}, true}});

const rt::Key ItemlistRecord::KCLAID{&ItemlistRecord::layout, 0};
const rt::Key ItemlistRecord::KINVID{&ItemlistRecord::layout, 1};
const rt::Key ItemlistRecord::KITEID{&ItemlistRecord::layout, 2};

namespace file {
rt::RecordFile ITEMLIST(ItemlistRecord::layout, &data::ITE, [] { return XME.NAME_ITE.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
