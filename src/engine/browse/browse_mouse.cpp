// Mouse presses: buttons by caption, rows, the print label, the header field.
#include "engine/browse/browse_table.h"
#include "platform/kit/buttons.h"
#include "platform/kit/mouse.h"
#include "platform/runtime/values/clock.h"

namespace inv::engine {

int BrowseTable::mouse_key() {
  if (rt::keyboard().last_key() != keys::MOUSE_LEFT) return 0;
  int row = kit::FLBTNPRSROW(), col = kit::FLBTNPRSCOL();
  if (row == kit::button_row()) {
    std::string caption = kit::FSBTNPRSICON();
    if (caption.empty()) return 0;
    for (const Button& b : config_.buttons)
      if (b.caption == caption) return b.key;
    if (caption == "add ~Batch") return BATCH_ADD_KEY;
    if (caption == "Done") return lookup_mode() ? keys::ENTER : keys::CTRL_ESC;
    return kit::GETICONS("T");
  }
  const rt::Window& c = *canvas_;
  if (config_.print_label) {
    const Label& p = *config_.print_label;
    if (row == c.screen_row(p.row) && col >= c.screen_col(p.col) &&
        col < c.screen_col(p.col) + static_cast<int>(p.text.size()))
      return keys::alt('P');
  }
  if (config_.header) {
    const HeaderField& h = *config_.header;
    if (row == c.screen_row(h.row) && col >= c.screen_col(h.col) && col < c.screen_col(h.col) + h.picture.width) {
      state_ = State::Header;
      return 0;
    }
  }
  int first = c.screen_row(config_.list_row);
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
  bool second = n == bar_ && n == last_click_row_ && now - last_click_ms_ <= kit::double_click_ms();
  bar_ = n;
  last_click_row_ = n;
  last_click_ms_ = now;
  if (lookup_mode() || second) {
    last_click_row_ = 0;
    return keys::ENTER;
  }
  return 0;
}

}  // namespace inv::engine
