/*
 * Ties the configuration record to its buffer INC and to a fixed file name in the shared database,
 * where the set files take theirs from XME.
 */
#include "data/records/invcfg.h"

#include "data/databases.h"
#include "data/records/layout.h"

namespace inv::data {

// The two empty lists are the groups and the keys. It does not go through found(), so it gets no
// number or parts for the find index.
const rt::FileDef InvcfgRecord::layout =
    layout::make("invcfg", "INC",
                 {INV_FIELD(InvcfgRecord, NAME), INV_FIELD(InvcfgRecord, PRNID),
                  INV_FIELD(InvcfgRecord, COLRNAME), INV_FIELD(InvcfgRecord, FILID), INV_FIELD(InvcfgRecord, REGIONAL),
                  INV_FIELD(InvcfgRecord, CURRENCY), INV_FIELD(InvcfgRecord, CURAFTER),
                  INV_FIELD(InvcfgRecord, CURSPACE), INV_FIELD(InvcfgRecord, DECIMAL),
                  INV_FIELD(InvcfgRecord, THOUSANDS), INV_FIELD(InvcfgRecord, DATEORDER),
                  INV_FIELD(InvcfgRecord, DATESEP), INV_FIELD(InvcfgRecord, YEARDIGITS)},
                 {}, {});

namespace file {
rt::RecordFile invcfg(InvcfgRecord::layout, &data::INC, [] { return std::string("Data\\invcfg.dat"); }, shared_database);
}  // namespace file

}  // namespace inv::data
