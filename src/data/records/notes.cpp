/*
 * Describes the stored note and ties it to the buffer NTE, under the file name in XME.NAME_NTE.
 */
#include "data/records/notes.h"

#include "data/databases.h"
#include "data/records/layout.h"
#include "data/working_storage.h"

namespace inv::data {

// KNOTES is unique over both parts together: owners in different files may share a SYSID.
const rt::FileDef NotesRecord::layout =
    layout::found(layout::make("NOTES", "NTE",
                 {INV_FIELD(NotesRecord, FILE), INV_FIELD(NotesRecord, SYSID), INV_FIELD(NotesRecord, NOTES)},
                 {}, {{"KNOTES", {"FILE", "SYSID"}, true}}),
    layout::FIND_NOTES, {"NOTES"});

const rt::Key NotesRecord::KNOTES{&NotesRecord::layout, 0};

namespace file {
rt::RecordFile NOTES(NotesRecord::layout, &data::NTE, [] { return XME.NAME_NTE.clip(); },
                        set_database);
}  // namespace file

}  // namespace inv::data
