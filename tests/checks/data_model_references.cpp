#include "checks/data_model_references.h"

#include "data/invariants.h"

namespace inv::test {

std::vector<std::string> check_references(const StoredData& data) {
  std::vector<std::string> problems;
  // What the data model holds together, records that no list shows included:
  // the forms refuse a blank name.
  for (const data::Violation& v : data::all_violations(data.copy_dir(), data::Checks{}))
    problems.push_back(data::violation_line(v));
  return problems;
}

}  // namespace inv::test
