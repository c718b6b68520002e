/*
 * Turns set numbers and disk names into database names, and finds which sets a working directory
 * holds. Names are built with a number padded to five digits and recognized again by the same
 * pattern, so the two sides must change together. The searches first ask whether the shared
 * database lies on a server, and then list that server's databases instead of the folder DATA.
 */
#include "data/databases.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/runtime/os/paths.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/whole_database.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

constexpr std::size_t DIGITS = 5;

std::string set_digits(int32_t set) {
  std::string digits = std::to_string(set);
  // 7 becomes "00007"; a number of six digits stays whole, and set_of_file_name() would not
  // recognize its file.
  if (digits.size() < DIGITS) digits.insert(0, DIGITS - digits.size(), '0');
  return digits;
}

std::filesystem::path in_root(const std::filesystem::path& root, const std::string& relative) {
  return rt::dos_path((root / relative).string());
}

// "SET00001.db" in any letter case: the set number, else -1.
int32_t set_of_file_name(const std::string& name) {
  // Exactly 11 characters: "SET", five digits and ".db". The fixed length also keeps std::stoi
  // below at 99999 or less, so it cannot overflow.
  if (name.size() != 3 + DIGITS + 3) return -1;
  if (rt::lower(name.substr(0, 3)) != "set" || rt::lower(name.substr(3 + DIGITS)) != ".db") return -1;
  std::string digits = name.substr(3, DIGITS);
  // The unsigned char matters: std::isdigit is undefined for a negative char.
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) return -1;
  return std::stoi(digits);
}

}  // namespace

std::string set_database(const std::string& disk_name) {
  const std::string& name = disk_name;
  if (name.size() < DIGITS) return {};
  std::size_t folder = name.find_last_of("\\/");
  std::string prefix = folder == std::string::npos ? std::string() : name.substr(0, folder + 1);
  // "DATA\INV00001" keeps "DATA\" and its last five characters, giving "DATA\SET00001", with no
  // extension.
  return prefix + "SET" + name.substr(name.size() - DIGITS);
}

std::string shared_database(const std::string&) { return "DATA\\SHARED"; }

std::string set_database_relative(int32_t set) { return "DATA/SET" + set_digits(set) + ".db"; }

std::filesystem::path set_database_file(const std::filesystem::path& root, int32_t set) {
  return in_root(root, set_database_relative(set));
}

std::filesystem::path shared_database_file(const std::filesystem::path& root) {
  return in_root(root, SHARED_DATABASE_RELATIVE);
}

std::vector<int32_t> sets_on_disk(const std::filesystem::path& root) {
  std::vector<int32_t> sets;
  std::error_code ec;
  // The inventory of this working directory lies on the chosen server.
  if (rt::on_server(shared_database_file(root).string())) {
    rt::Failure ignored;
    for (const std::string& path : rt::server_databases(ignored))
      if (int32_t set = set_of_file_name(std::filesystem::path(path).filename().string()); set >= 0) sets.push_back(set);
    return sets;
  }
  std::filesystem::path folder = rt::dos_path((root / "DATA").string());
  // The error_code forms make a missing or unreadable folder end the loop instead of throwing, so
  // the result is then empty or partial.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    int32_t set = set_of_file_name(it->path().filename().string());
    // Where file names are case-sensitive, SET00001.db and set00001.DB can lie side by side; both
    // give 1, which is listed once.
    if (set >= 0 && std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(set);
  }
  // A directory is listed in no particular order.
  std::sort(sets.begin(), sets.end());
  return sets;
}

bool holds_inventory(const std::filesystem::path& root) {
  std::error_code ec;
  if (rt::on_server(shared_database_file(root).string())) {
    rt::Failure ignored;
    return !rt::server_databases(ignored).empty();
  }
  // The shared database is enough by itself, so a directory without sets can still hold an
  // inventory.
  return !sets_on_disk(root).empty() || std::filesystem::exists(shared_database_file(root), ec);
}

}  // namespace inv::data
