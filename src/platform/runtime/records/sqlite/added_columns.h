#pragma once
// A table made when its file had fewer fields: fields are only ever added at
// the end of a layout, so a table that has every column of the fields before
// them is the file's own, and gets the missing ones (with their defaults) when
// it opens. On a database that is only read, a view of the same name shows
// them with their defaults instead, and the file changes nothing.
#include "platform/runtime/records/record.h"
#include "platform/runtime/records/sqlite/connection.h"

namespace inv::rt {

// Adds what the table lacks, when it lacks only fields at the end of the
// layout: `added` then says so. A table that lacks anything else is left as
// it is (it is not the file's), with added false.
Failure add_missing_columns(Database& db, const FileDef& def, bool& added);

}  // namespace inv::rt
