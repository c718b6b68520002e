#pragma once
// Which database holds each record file. The files of an inventory file
// set share the set's database, so a write rule over several of them (an
// item with its dated tasks and notes, a claim with its lines) is one
// transaction; the shared files (file sets, printers, configuration) share
// another. A file's disk name still says which set it belongs to: its last
// five characters are the set number.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace inv::data {

// The database of a set file's disk name: "DATA\INV00001" -> "DATA\SET00001";
// empty while no names are formed.
std::string set_database(const std::string& disk_name);

// The database of every shared file, whatever its disk name.
std::string shared_database(const std::string& disk_name);

// The names of those database files inside a working directory, as spelled
// here: a set's ("DATA/SET00001.db") and the shared one ("DATA/SHARED.db").
std::string set_database_relative(int32_t set);
inline constexpr const char* SHARED_DATABASE_RELATIVE = "DATA/SHARED.db";

// The database files inside a working directory `root` (the folder DATA
// found however its name is cased), whether they exist or not.
std::filesystem::path set_database_file(const std::filesystem::path& root, int32_t set);
std::filesystem::path shared_database_file(const std::filesystem::path& root);
// The numbers of the sets that have a database in root (on the chosen
// server when root's inventory lies there), in order.
std::vector<int32_t> sets_on_disk(const std::filesystem::path& root);
// Whether root holds an inventory: a set's database or the shared one.
bool holds_inventory(const std::filesystem::path& root);

}  // namespace inv::data
