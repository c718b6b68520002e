/*
 * Defines the layout, keys and record file of the businesses, tying the file to the shared buffer
 * COM and to the disk name held in XME.NAME_COM.
 */
#include "data/records/company.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// COMID is unique but KCOMPANY is not, so two businesses may share a name. The second field list
// holds the text fields only, without COMID.
const rt::FileDef CompanyRecord::layout = layout::found(layout::make(
    "COMPANY", "COM",
    {INV_FIELD(CompanyRecord, COMPANY), INV_FIELD(CompanyRecord, COMID), INV_FIELD(CompanyRecord, ADDRESS1),
     INV_FIELD(CompanyRecord, ADDRESS2), INV_FIELD(CompanyRecord, ADDRESS3), INV_FIELD(CompanyRecord, PHONEA),
     INV_FIELD(CompanyRecord, PHONE1), INV_FIELD(CompanyRecord, PHONEB), INV_FIELD(CompanyRecord, PHONE2)},
    {}, {{"KCOMID", {"COMID"}, true}, {"KCOMPANY", {"COMPANY"}}}),
    layout::FIND_COMPANY, {"COMPANY", "ADDRESS1", "ADDRESS2", "ADDRESS3", "PHONEA", "PHONE1", "PHONEB", "PHONE2"});

// 0 and 1 are positions in the key list above and must follow its order.
const rt::Key CompanyRecord::KCOMID{&CompanyRecord::layout, 0};
const rt::Key CompanyRecord::KCOMPANY{&CompanyRecord::layout, 1};

namespace file {
rt::RecordFile COMPANY(CompanyRecord::layout, &data::COM, [] { return XME.NAME_COM.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
