/*
 * Defines the layout, keys and record file of the dated tasks, tying the file to the shared buffer
 * DAT and to the disk name in XME.NAME_DAT.
 */
#include "data/records/dates.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// KITEMDATE starts with INVID, so the tasks of one item lie together, ordered by date; it is not
// unique, so several may fall on one day.
const rt::FileDef DatesRecord::layout = layout::found(layout::make(
    "DATES", "DAT",
    {INV_FIELD(DatesRecord, INVID), INV_FIELD(DatesRecord, DATID), INV_FIELD(DatesRecord, FLAG),
     INV_FIELD(DatesRecord, ITEMDATE), INV_FIELD(DatesRecord, TASK), INV_FIELD(DatesRecord, DESCRIPTION)},
    {}, {{"KITEMDATE", {"INVID", "ITEMDATE"}}, {"KDATID", {"DATID"}, true}}),
    layout::FIND_DATES, {"DESCRIPTION", "TASK"});

const rt::Key DatesRecord::KITEMDATE{&DatesRecord::layout, 0};
const rt::Key DatesRecord::KDATID{&DatesRecord::layout, 1};

namespace file {
rt::RecordFile DATES(DatesRecord::layout, &data::DAT, [] { return XME.NAME_DAT.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
