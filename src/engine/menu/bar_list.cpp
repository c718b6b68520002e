/*
 * Holds the menu bar's shared state in function-local statics, each made on first use and kept
 * until the program ends.
 */
#include "engine/menu/bar_list.h"

#include "platform/runtime/keyboard/keys.h"

namespace inv::engine::menu {

rt::OrderedList<BarEntry>& bar_list() {
  static rt::OrderedList<BarEntry> list;
  return list;
}

uint8_t& bar_row() {
  static uint8_t row = 3;
  return row;
}

std::string& parent_menu() {
  static std::string name;
  return name;
}

std::vector<char> bar_letters(const std::string& owner) {
  std::vector<char> letters;
  for (const BarEntry& e : bar_list().items())
    if (e.owner == owner) letters.push_back(static_cast<char>(keys::upper_letter(e.hot)));
  return letters;
}

void remove_bar_entries(const std::string& owner) {
  // Counts down because deleting entry 2 of 4 renumbers only entries 3 and 4, which were already
  // checked.
  for (int n = bar_list().count(); n >= 1; --n)
    if (bar_list().at(n)->owner == owner) bar_list().del(n);
}

}  // namespace inv::engine::menu
