#pragma once
// The text columns of every table of a database read a row at a time for
// text that is not well-formed UTF-8, as another program may have written
// it (whole_database.h).
#include <functional>
#include <string>

#include "platform/runtime/records/failure.h"

namespace inv::rt::sqlite {

// report gets one line for each field whose text is not UTF-8:
// `INVEN record 12: DESCRIP_B is not UTF-8 from byte 5`. 0, or the failure
// that stopped the reading.
Failure each_text_problem(const std::string& path, const std::function<void(const std::string&)>& report);

}  // namespace inv::rt::sqlite
