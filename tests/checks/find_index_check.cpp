/*
 * Runs the find index's own comparison on the database of each set found on disk and gathers what
 * it reports, prefixed with the database's path.
 */
#include "checks/find_index_check.h"

#include "data/databases.h"
#include "data/find_index.h"
#include "platform/runtime/records/reading_only.h"

namespace inv::test {

std::vector<std::string> check_find_index(const std::filesystem::path& dir) {
  std::vector<std::string> problems;
  rt::ReadingOnly reading;
  for (int32_t set : data::sets_on_disk(dir)) {
    const std::filesystem::path db = data::set_database_file(dir, set);
    rt::Failure f = data::find_index_problems(db, [&](const std::string& p) { problems.push_back(db.string() + ": " + p); });
    // A check that fails outright must not pass as one that found nothing.
    if (f.code) problems.push_back(db.string() + ": " + f.detail);
  }
  return problems;
}

}  // namespace inv::test
