/*
 * Describes the stored form of an insurance policy and ties it to the buffer data::INS, with the
 * file's name read from XME.NAME_INS.
 */
#include "data/records/ins.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

const rt::FileDef InsRecord::layout =
    layout::found(layout::make("INS", "INS",
                 {INV_FIELD(InsRecord, SYSID), INV_FIELD(InsRecord, TYPE), INV_FIELD(InsRecord, POLICY),
                  INV_FIELD(InsRecord, COMPANY), INV_FIELD(InsRecord, COMID), INV_FIELD(InsRecord, START),
                  INV_FIELD(InsRecord, EXPIRATION), INV_FIELD(InsRecord, PREMIUM)},
                 {}, {{"KTYPE", {"TYPE"}}, {"K__", {"SYSID"}, true}}),
    layout::FIND_INS, {"TYPE", "POLICY", "COMPANY"});

// The number is the key's position in the list given to make: 0 for KTYPE, 1 for K__. Reordering
// that list means renumbering here.
const rt::Key InsRecord::KTYPE{&InsRecord::layout, 0};
const rt::Key InsRecord::K__{&InsRecord::layout, 1};

namespace file {
rt::RecordFile INS(InsRecord::layout, &data::INS, [] { return XME.NAME_INS.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
