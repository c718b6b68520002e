#pragma once
// Builds a file's FileDef from its fields, naming group and key parts by field
// name so a layout reads like its record table.
#include <string>
#include <vector>

#include "platform/runtime/records/record.h"

namespace inv::data::layout {

struct GroupLayout {
  std::string name;
  std::string first;  // the group's first field
  int count;          // fields it spans
};

struct KeyLayout {
  std::string name;
  std::vector<std::string> parts;
  bool unique = false;
  bool keep_blank = false;
};

// Throws std::logic_error when a group or key names a field the file lacks.
rt::FileDef make(std::string label, std::string prefix, std::vector<rt::FieldDef> fields,
                 std::vector<GroupLayout> groups, std::vector<KeyLayout> keys, bool create_when_missing = true);

}  // namespace inv::data::layout
