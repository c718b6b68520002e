/*
 * Sets up ROOM over the buffer ROO, named through XME.
 */
#include "data/records/room.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// The only field is also the unique key, so each location is listed once.
const rt::FileDef RoomRecord::layout =
    layout::make("ROOM", "ROO", {INV_FIELD(RoomRecord, ROOM)}, {}, {{"BY_ROOM", {"ROOM"}, true}});

const rt::Key RoomRecord::BY_ROOM{&RoomRecord::layout, 0};

namespace file {
rt::RecordFile ROOM(RoomRecord::layout, &data::ROO, [] { return XME.NAME_ROO.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
