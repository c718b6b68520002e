#pragma once
// Which database holds each record file. The nine files of an inventory file
// set share the set's database, so a write rule over several of them (an
// item with its dated tasks and notes, a claim with its lines) is one
// transaction; the shared files (file sets, printers, configuration) share
// another. A file's disk name still says which set it belongs to: its last
// five characters are the set number.
#include <string>


namespace inv::data {

// The database of a set file's disk name: "DATA\INV00001" -> "DATA\SET00001";
// empty while no names are formed.
std::string set_database(const std::string& disk_name);

// The database of every shared file, whatever its disk name.
std::string shared_database(const std::string& disk_name);

}  // namespace inv::data
