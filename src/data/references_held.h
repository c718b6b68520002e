#pragma once
// The references of a record being written, checked against the records
// they name (invariants.h lists them), as a form's write checks them under
// the write lock: a record is stored only while what it refers to is there,
// whatever another copy of the program deleted or renamed meanwhile.
#include <string>

#include "platform/runtime/records/record_file.h"

namespace inv::data {

// The first reference of the record in the file's buffer (a file of the
// file table) that names a record that is not there, in words for the user;
// empty when each one is there. With as_read, only the references whose
// field the buffer holds apart from it (those this write changes). A blank
// or 0 reference names nothing and is not looked for; the files looked in
// are put back as they were.
std::string missing_reference(rt::RecordFile& file, const rt::RecordCopy* as_read);

}  // namespace inv::data
