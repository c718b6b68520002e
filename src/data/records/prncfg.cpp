/*
 * Sets up PRNCFG over the buffer PRN, under a fixed path in the shared database.
 */
#include "data/records/prncfg.h"

#include "data/databases.h"
#include "data/records/layout.h"

namespace inv::data {

// Both keys are unique separately: neither a printer name nor a PRNID may repeat, even when the
// other differs.
const rt::FileDef PrncfgRecord::layout = layout::make(
    "PRNCFG", "PRN",
    {INV_FIELD(PrncfgRecord, PRINTER), INV_FIELD(PrncfgRecord, PRNID), INV_FIELD(PrncfgRecord, SETUP),
     INV_FIELD(PrncfgRecord, CONDENSE), INV_FIELD(PrncfgRecord, FINISHUP)},
    {}, {{"KPRINTER", {"PRINTER"}, true}, {"KPRNID", {"PRNID"}, true}});

const rt::Key PrncfgRecord::KPRINTER{&PrncfgRecord::layout, 0};
const rt::Key PrncfgRecord::KPRNID{&PrncfgRecord::layout, 1};

namespace file {
rt::RecordFile PRNCFG(PrncfgRecord::layout, &data::PRN, [] { return std::string("Data\\PRNCFG.dat"); }, shared_database);
}  // namespace file

}  // namespace inv::data
