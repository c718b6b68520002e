#pragma once
// What an import found in a file and what it did, as lines for a person:
// printed by inv import, shown in the viewer by Files › Import before the
// user says whether to go on.
#include <cstddef>
#include <string>
#include <vector>

namespace inv::importer {

struct ImportReport {
  std::vector<std::string> lines;  // UTF-8
  bool readable = true;    // false: nothing in the file can be imported (the lines say why)
  std::size_t rows = 0;    // rows read
  std::size_t refused = 0;  // rows that cannot be taken
  std::size_t taken = 0;    // rows to be written
  bool written = false;    // the import is stored

  void say(std::string line) { lines.push_back(std::move(line)); }
  // A refused row: its line is kept while there are not too many of them
  // (the first under the heading "Refused rows:").
  void refuse(const std::string& where, const std::string& why);
  // The lines as one text, each ended by a line break.
  std::string text() const;

  // Refused rows listed one by one; beyond them, counted.
  static constexpr std::size_t LISTED = 1000;
};

// "1 row", "12 rows".
std::string count(std::size_t n, const std::string& one, const std::string& many);

}  // namespace inv::importer
