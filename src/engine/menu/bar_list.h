#pragma once
// The state the menus of the family share: the bar list (one entry per item of
// the menu bar, so a pull-down knows which Alt/Ctrl letters belong to the bar),
// the screen row of the bar and the parent-menu string.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/records/ordered_list.h"

namespace inv::engine::menu {

struct BarEntry {
  char hot = ' ';
  std::string owner;  // the menu that added it ("Main")
  int row = 0, col = 0, width = 0;
};

rt::OrderedList<BarEntry>& bar_list();
// Screen row of the menu bar (3).
uint8_t& bar_row();
// The bar menu whose entries the pull-downs read ("Main" while MAIN runs).
std::string& parent_menu();

// Upper-cased hot letters of the entries owned by owner.
std::vector<char> bar_letters(const std::string& owner);
// Removes every entry owned by owner.
void remove_bar_entries(const std::string& owner);

}  // namespace inv::engine::menu
