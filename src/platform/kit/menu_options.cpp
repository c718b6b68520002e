/*
 * Paints menu items cell by cell, choosing one of two colour pairs by whether the item is current,
 * and moves the screen's focus row to the current item.
 */
#include <algorithm>

#include "platform/kit/menu_options.h"
#include "platform/runtime/screen/screen.h"

namespace inv::kit {

void SHOWOPTIONS(const std::vector<MenuItem>& items, int count, int current) {
  int n = std::min(count, static_cast<int>(items.size()));
  // A current of 0 or beyond the painted items leaves the focus row alone and highlights nothing.
  if (current >= 1 && current <= n) rt::screen().set_focus_row(items[static_cast<std::size_t>(current - 1)].row);
  for (int i = 1; i <= n; ++i) {
    const MenuItem& it = items[static_cast<std::size_t>(i - 1)];
    bool is_current = i == current;
    rt::Attr hot = is_current ? it.current_hot_attr : it.hot_attr;
    rt::Attr other = is_current ? it.current_text_attr : it.text_attr;
    std::string text = it.text.substr(0, std::min<std::size_t>(it.text.size(), static_cast<std::size_t>(it.width)));
    // Padding to the width paints the bar to its full length: "Quit" at width 8 gets four blanks.
    text.resize(static_cast<std::size_t>(std::max(it.width, 0)), ' ');
    bool hot_done = false;
    for (std::size_t c = 0; c < text.size(); ++c) {
      // Only the first exact match takes the hot colour, so case counts and later repeats stay
      // plain.
      bool is_hot = !hot_done && text[c] == it.hot;
      hot_done = hot_done || is_hot;
      rt::screen().put_char(it.row, it.col + static_cast<int>(c), static_cast<uint8_t>(text[c]), is_hot ? hot : other);
    }
  }
}

}  // namespace inv::kit
