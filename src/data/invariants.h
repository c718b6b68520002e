#pragma once
// What must hold between the records of an inventory, in one place: the
// references between files as a table, and the checks that `inv check` and
// the random-key tests run over a working directory's data.
//
// Every location and type an item names exists; every claim line's claim and
// item exist; every note and dated task has its owner; a policy an item or a
// claim names exists; identifiers are 1 or more and no unique key holds a
// value twice; the kept copies of names match the records they copy; every
// attachment has its owner and its content, every content its link and the
// SHA-256 that names it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/stored_records.h"

namespace inv::data {

// How firmly a reference holds.
enum class Need : uint8_t {
  Always,   // set, and the record it names exists
  WhenSet,  // 0 or blank means none; otherwise the record exists
};

// A reference from a field of one file to a record of another: by
// identifier (a LONG field) or by name (a STRING field; letter case and
// trailing blanks do not count, as in the keys).
struct Reference {
  std::string_view from;      // file label
  std::string_view field;     // the referring field
  std::string_view to;        // the file referred to
  std::string_view to_field;  // the field it names there
  Need need = Need::Always;
  std::string_view copy = {};     // a field of `from` that keeps a copy of ...
  std::string_view copy_of = {};  // ... this field of the referred record
  // The reference holds only for records whose field `when` has the value
  // `when_value` (a note's owner is named by its NTE.FILE).
  std::string_view when = {};
  std::string_view when_value = {};
};

const std::vector<Reference>& set_references();
const std::vector<Reference>& shared_references();

struct Violation {
  std::string where;     // "set 1", "shared files"; empty for files checked alone
  std::string file;      // label
  int32_t pointer = 0;   // the record's pointer, 0 for none
  std::string record;    // how the record is named: item 5 "Chair, oak"
  std::string problem;
};
// One line: `set 1: INVEN record 12 (item 5 "Chair, oak"): location "Attic" (ROOM) is not in ROOM`.
std::string violation_line(const Violation& v);

// Which checks run. A record that no list shows (its name blank) is a
// fault of the form that stored it rather than of the data model; a check
// of the model alone may leave it out.
struct Checks {
  bool unlisted = true;
};

// The checks over files read already (labels to files).
std::vector<Violation> violations(const std::map<std::string, StoredFile>& files,
                                  const std::vector<Reference>& references);

// Every set with a database in root, then the shared files, each read from
// its database a record at a time (memory does not grow with the files):
// report gets each violation as it is found.
void each_violation(const std::filesystem::path& root, const std::function<void(const Violation&)>& report,
                    const Checks& checks = {});
// The same, gathered.
std::vector<Violation> all_violations(const std::filesystem::path& root, const Checks& checks = {});

}  // namespace inv::data
