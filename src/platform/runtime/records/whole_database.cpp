#include "platform/runtime/records/whole_database.h"

#include "platform/runtime/records/backend.h"

namespace inv::rt {

Failure copy_database(const std::string& from, const std::string& to) {
  return backend_for(from).copy_database(from, to);
}

std::vector<std::string> database_problems(const std::string& path) {
  return backend_for(path).database_problems(path);
}

std::map<std::string, int64_t> table_rows(const std::string& path, Failure& failure) {
  return backend_for(path).table_rows(path, failure);
}

Failure key_column_problems(const std::string& path, const std::function<void(const std::string&)>& report) {
  return backend_for(path).key_column_problems(path, report);
}

Failure repair_key_columns(const std::string& path, int64_t& repaired) {
  return backend_for(path).repair_key_columns(path, repaired);
}

Failure text_problems(const std::string& path, const std::function<void(const std::string&)>& report) {
  return backend_for(path).text_problems(path, report);
}

}  // namespace inv::rt
