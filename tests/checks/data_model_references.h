#pragma once
// The references between records of the data model, as the program itself
// checks them (`inv check`): every problem of every file set and of the shared
// files, one line each.
#include <string>
#include <vector>

#include "checks/stored_data.h"

namespace inv::test {

std::vector<std::string> check_references(const StoredData& data);

}  // namespace inv::test
