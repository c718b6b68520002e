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

// The numbers of the indexed files of a set in its find index: the order
// finds are listed in (items first). A number is never given to another
// file: an index keeps it.
constexpr int FIND_ITEMS = 1, FIND_NOTES = 2, FIND_DATES = 3, FIND_COMPANY = 4, FIND_INS = 5;

// The file's find parts (record.h, FindDef), each a field or a group by name,
// under its number in the index. Throws std::logic_error for a name the
// file lacks.
rt::FileDef found(rt::FileDef def, int number, const std::vector<std::string>& parts);

// Throws std::logic_error when a group or key names a field the file lacks.
rt::FileDef make(std::string label, std::string prefix, std::vector<rt::FieldDef> fields,
                 std::vector<GroupLayout> groups, std::vector<KeyLayout> keys, bool create_when_missing = true);

}  // namespace inv::data::layout
