#pragma once
// One set on a row of the list of sets, where its one-line form is edited
// too: the check mark of the current set, the name, the number.
#include <cstdint>
#include <string>

namespace inv::setup::file_set_row {

constexpr int LEFT = 25;  // screen column of the row's first column
constexpr int WIDTH = 32;
// Columns within the row.
constexpr int MARK = 1;
constexpr int NAME = 2;     // 25 characters
constexpr int NUMBER = 28;  // four digits

// The set number in four digits: 7 is "0007".
inline std::string number_text(int32_t number) {
  std::string digits = std::to_string(number);
  return digits.size() < 4 ? std::string(4 - digits.size(), '0') + digits : digits;
}

}  // namespace inv::setup::file_set_row
