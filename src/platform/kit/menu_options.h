#pragma once
// Painting the items of a menu.
#include <string>
#include <vector>

#include "platform/runtime/screen/screen.h"

namespace inv::kit {

struct MenuItem {
  char hot = ' ';
  // Colours as colour(fg, bg) gives them.
  rt::Attr hot_attr = 0, text_attr = 0;                  // not current
  rt::Attr current_hot_attr = 0, current_text_attr = 0;  // current
  int row = 1, col = 1;  // screen coordinates of its first character
  int width = 0;
  std::string text;
};
// Paints the items, item `current` (1-based) as current.
void SHOWOPTIONS(const std::vector<MenuItem>& items, int count, int current);

}  // namespace inv::kit
