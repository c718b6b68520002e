#include "data/databases.h"

namespace inv::data {

std::string set_database(const std::string& disk_name) {
  const std::string& name = disk_name;
  constexpr std::size_t DIGITS = 5;
  if (name.size() < DIGITS) return {};
  std::size_t folder = name.find_last_of("\\/");
  std::string prefix = folder == std::string::npos ? std::string() : name.substr(0, folder + 1);
  return prefix + "SET" + name.substr(name.size() - DIGITS);
}

std::string shared_database(const std::string&) { return "DATA\\SHARED"; }

}  // namespace inv::data
