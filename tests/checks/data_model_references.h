#pragma once
// The references between records of the data model, as data: a field that
// names a record of another file by its identifier or by its name. A file
// that gets its screens adds its rows here; a reference is checked only where
// both files exist.
#include <string>
#include <vector>

#include "checks/stored_data.h"

namespace inv::test {

struct Reference {
  std::string from_file, from_field;  // file labels and field names: "INVEN", "ROOM"
  std::string to_file, to_field;      // "ROOM", "ROOM"
  // Only the records whose when_field holds when_value (a note names its owner's file).
  std::string when_field = {}, when_value = {};
  // A kept copy: from_file's copy_field holds to_file's copied_field of the
  // record referred to (the referred record's form rewrites it).
  std::string copy_field = {}, copied_field = {};
};

const std::vector<Reference>& data_model_references();

// Every reference of every file set listed in FIL (and of the current one)
// that points nowhere, or whose kept copy differs, one line each. The files
// are found where the program's data layer puts them (its disk names), so the
// folder must be the program's working directory as it left it.
std::vector<std::string> check_references(const StoredData& data);

}  // namespace inv::test
