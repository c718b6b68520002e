#include "checks/data_model_references.h"

#include "data/invariants.h"

namespace inv::test {

std::vector<std::string> check_references(const StoredData& data) {
  std::vector<std::string> problems;
  // What the data model holds together; records stored with a blank name are
  // the forms' to refuse, and their own tests say so.
  data::Checks model;
  model.unlisted = false;
  for (const data::Violation& v : data::all_violations(data.copy_dir(), model))
    problems.push_back(data::violation_line(v));
  return problems;
}

}  // namespace inv::test
