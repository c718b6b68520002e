/*
 * Turns the program's own invariant violations into lines of text, reading the private copy that
 * StoredData made.
 */
#include "checks/data_model_references.h"

#include "data/invariants.h"

namespace inv::test {

std::vector<std::string> check_references(const StoredData& data) {
  std::vector<std::string> problems;
  for (const data::Violation& v : data::all_violations(data.copy_dir())) problems.push_back(data::violation_line(v));
  return problems;
}

}  // namespace inv::test
