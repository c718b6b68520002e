#pragma once
// A table made when its file had fewer fields (table_shape.h,
// missing_trailing_fields) gets the missing columns, with their defaults,
// when it opens; one that is only read keeps its columns and reads those
// fields as their defaults.
#include <string>
#include <vector>

#include "platform/runtime/records/record.h"
#include "platform/runtime/records/postgres/connection.h"

namespace inv::rt::pg {

// Makes sure the schema's table has the file's columns: 0 and, on a table
// that is only read, the fields it lacks (absent); 2 when there is no
// table; 46 when it lacks anything else (it is not the file's).
Failure settle_columns(Server& s, const FileDef& def, std::vector<int>& absent);

}  // namespace inv::rt::pg
