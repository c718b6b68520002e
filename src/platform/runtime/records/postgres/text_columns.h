#pragma once
// The text columns of every table of a schema read a block of rows at a
// time for text that is not well-formed UTF-8 (whole_database.h). A server
// whose database is in UTF8 refuses such text; one in SQL_ASCII keeps the
// bytes another program wrote as they came.
#include <functional>
#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt::pg {

// report gets one line for each field whose text is not UTF-8:
// `INVEN record 12: DESCRIP_B is not UTF-8 from byte 5`. 0, or the failure
// that stopped the reading.
Failure each_text_problem(const std::string& schema, const std::function<void(const std::string&)>& report);

}  // namespace inv::rt::pg
