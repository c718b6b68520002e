/*
 * Sets up TYPES over the buffer TYP, named through XME.
 */
#include "data/records/types.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// The name itself is the unique key; there is no separate number to refer to.
const rt::FileDef TypesRecord::layout =
    layout::make("TYPES", "TYP", {INV_FIELD(TypesRecord, TYPE)}, {}, {{"BY_TYPE", {"TYPE"}, true}});

const rt::Key TypesRecord::BY_TYPE{&TypesRecord::layout, 0};

namespace file {
rt::RecordFile TYPES(TypesRecord::layout, &data::TYP, [] { return XME.NAME_TYP.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
