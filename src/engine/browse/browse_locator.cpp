// The locator: typing the start of a key positions the table there.
#include "engine/browse/browse_table.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::engine {

namespace {

// A printable key adds its character while there is room; Backspace takes one.
void edit_text(std::string& text, int key, int width) {
  if (key == keys::BACKSPACE) {
    if (!text.empty()) text.pop_back();
  } else if (static_cast<int>(text.size()) < width) {
    text.push_back(static_cast<char>(key));
  }
}

}  // namespace

bool BrowseTable::locator_key(int key) {
  const Locator& l = *config_.locator;
  edit_text(locator_, key, l.width);
  draw_locator();
  // Keys typed within the delay are taken first, so the table moves once
  // (and a held key never queues one search after another).
  const int delay = l.delay_ms > 0 ? l.delay_ms : kit::locator_delay_ms();
  while (!locator_.empty()) {
    canvas_->place_cursor(l.row, l.col + static_cast<int>(locator_.size()));
    if (!rt::keyboard().wait_for_key_ms(delay)) break;
    int k = rt::keyboard().read_key_if_any();
    if (keys::is_printable(k) || k == keys::BACKSPACE) {
      edit_text(locator_, k, l.width);
      draw_locator();
      continue;
    }
    if (k) rt::keyboard().press(k);
    break;
  }
  if (l.search) {
    l.search(locator_);
    fill_first();
    if (l.searched) l.searched(*canvas_, page_.count());
    if (page_.empty()) empty_rule();
  } else {
    locate();
  }
  return true;
}

void BrowseTable::locate() {
  rt::RecordFile& f = *config_.file;
  f.clear(rt::ClearMode::Lowest);
  reader_.prime_range_field();
  config_.locator->field.set_text(locator_);
  // The first record not below the text becomes row 1 of a freshly filled
  // page with the bar on it; beyond the last key the last record does, alone.
  if (reader_.at_or_after(f.key_value(config_.key), 0)) {
    fill_forward_from_buffer();
  } else if (reader_.last()) {
    page_.clear();
    page_.append(build_row());
    first_page_ = false;
    last_page_ = true;
    top_reached_ = bottom_reached_ = false;
  } else {
    fill_first();
    return;
  }
  bar_ = 1;
  draw_page();
}

}  // namespace inv::engine
