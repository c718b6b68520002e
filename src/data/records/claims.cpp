/*
 * Describes CLAIMS to the record service and binds it to the shared buffer CLA. The layout is
 * defined first because the record file is built from it during static initialisation.
 */
#include "data/records/claims.h"

#include "data/databases.h"
#include "data/records/group_text.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

const rt::FileDef ClaimsRecord::layout = layout::make(
    "CLAIMS", "CLA",
    {INV_FIELD(ClaimsRecord, CLAID), INV_FIELD(ClaimsRecord, INSID), INV_FIELD(ClaimsRecord, DATE),
     INV_FIELD(ClaimsRecord, DESCRIPA), INV_FIELD(ClaimsRecord, DESCRIPB), INV_FIELD(ClaimsRecord, TAXES),
     INV_FIELD(ClaimsRecord, PROFIT), INV_FIELD(ClaimsRecord, OVERHEAD)},
    {{"DESCRIPTION", "DESCRIPA", 2}}, {{"KCLAID", {"CLAID"}, true}, {"KDATE", {"DATE", "DESCRIPA"}}});

// The number is the key's position in the layout's key list, so the two must be changed together.
const rt::Key ClaimsRecord::KCLAID{&ClaimsRecord::layout, 0};
const rt::Key ClaimsRecord::KDATE{&ClaimsRecord::layout, 1};

// Both parts are joined at full width, 8 + 35, so the result always has 43 characters.
std::string ClaimsRecord::DESCRIPTION() const { return group::join(DESCRIPA, DESCRIPB); }
void ClaimsRecord::set_DESCRIPTION(std::string_view text) { group::split(text, DESCRIPA, DESCRIPB); }

namespace file {
rt::RecordFile CLAIMS(ClaimsRecord::layout, &data::CLA, [] { return XME.NAME_CLA.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
