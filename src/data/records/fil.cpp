/*
 * Sets up FIL over its shared buffer, with a fixed path because it belongs to no single set.
 */
#include "data/records/fil.h"

#include "data/databases.h"
#include "data/records/layout.h"

namespace inv::data {

// The second true on KFILID sets keep_blank, which the default leaves false.
const rt::FileDef FilRecord::layout =
    layout::make("FIL", "FIL", {INV_FIELD(FilRecord, FILID), INV_FIELD(FilRecord, NAME)}, {},
                 {{"KFILID", {"FILID"}, true, true}, {"KNAME", {"NAME"}}});

const rt::Key FilRecord::KFILID{&FilRecord::layout, 0};
const rt::Key FilRecord::KNAME{&FilRecord::layout, 1};

namespace file {
rt::RecordFile FIL(FilRecord::layout, &data::FIL, [] { return std::string("data\\FIL.dat"); }, shared_database);
}  // namespace file

}  // namespace inv::data
