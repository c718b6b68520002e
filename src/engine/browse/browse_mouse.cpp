// Mouse presses: buttons by caption, rows, the print label, the header field.
#include "engine/browse/browse_table.h"
#include "platform/kit/buttons.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

// Turns a press into the key that handle() goes on with. 0 means there is nothing left to do: the
// press hit nothing, or its whole effect (bar moved, row tagged, header chosen) happened here.
int BrowseTable::mouse_key() {
  if (rt::keyboard().last_key() != keys::MOUSE_LEFT) return 0;
  int row = kit::FLBTNPRSROW(), col = kit::FLBTNPRSCOL();
  // A button sends the key it was drawn with, or its caption's.
  if (row == kit::button_row()) return kit::GETICONS("T", lookup_mode() ? data::action::PICK : 0);
  const rt::Window& c = *canvas_;
  for (const ClickLabel& l : config_.click_labels) {
    if (!label_shown(l.label)) continue;
    int width = l.width ? l.width : rt::len(l.label.text);
    if (row == c.screen_row(l.label.row) && col >= c.screen_col(l.label.col) && col < c.screen_col(l.label.col) + width)
      return l.key;
  }
  if (config_.header) {
    const HeaderField& h = *config_.header;
    if (row == c.screen_row(h.row) && col >= c.screen_col(h.col) && col < c.screen_col(h.col) + h.picture.width) {
      state_ = State::Header;
      return 0;
    }
  }
  int first = c.screen_row(config_.list_row);
  // With the list's first row on screen row 8, a press on row 10 gives n = 3.
  int n = row - first + 1;
  if (n < 1 || n > page_.count() || col < c.screen_col(config_.list_col) ||
      col >= c.screen_col(config_.list_col) + config_.list_width)
    return 0;
  if (kit::FFSHIFTSTATE() && config_.tagging != Tagging::None) {
    bar_ = n;
    tag_row(keys::GREY_STAR);
    return 0;
  }
  int64_t now = rt::clock().monotonic_ms();
  // Compared before bar_ changes: if the bar has left the row since the first click, the pair does
  // not count.
  bool second = n == bar_ && n == last_click_row_ && now - last_click_ms_ <= kit::double_click_ms();
  bar_ = n;
  last_click_row_ = n;
  last_click_ms_ = now;
  if (lookup_mode() || second) {
    // Forgets the click, so a third quick one starts a new pair.
    last_click_row_ = 0;
    return keys::ENTER;
  }
  return 0;
}

}  // namespace inv::engine
