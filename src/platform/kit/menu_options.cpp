/*
 * Paints a menu in two passes per item: the whole text padded to its width, then the hot letter
 * over it in its own colour.
 */
#include <algorithm>

#include "platform/kit/menu_options.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

void SHOWOPTIONS(const std::vector<MenuItem>& items, int count, int current) {
  // A count beyond the list is cut to its size; a current outside 1 to n leaves the focus row
  // alone and marks no item.
  int n = std::min(count, static_cast<int>(items.size()));
  if (current >= 1 && current <= n) rt::screen().set_focus_row(items[static_cast<std::size_t>(current - 1)].row);
  for (int i = 1; i <= n; ++i) {
    const MenuItem& it = items[static_cast<std::size_t>(i - 1)];
    bool is_current = i == current;
    rt::Attr hot = is_current ? it.current_hot_attr : it.hot_attr;
    rt::Attr other = is_current ? it.current_text_attr : it.text_attr;
    const std::string text = rt::pad(it.text, it.width);
    rt::screen().put(it.row, it.col, text, other);
    // The first of the hot letter shows in the hot colours.
    int col = it.col;
    for (std::string_view g : rt::text::Graphemes(text)) {
      // Case must match, and only one-byte characters can be hot.
      if (g.size() == 1 && g[0] == it.hot) {
        rt::screen().put(it.row, col, g, hot);
        break;
      }
      col += rt::len(g);
    }
  }
}

}  // namespace inv::kit
