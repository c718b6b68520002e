// The locator: typing the start of a key positions the table there.
#include "engine/browse/browse_table.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/fields/line_edit.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

namespace {

// A printable key adds its character while there is room, a paste its text
// (a line break as a blank); Backspace takes the last character. What is
// typed joins what it follows (a combining accent its letter).
void edit_text(std::string& text, int key, int width) {
  if (key == keys::BACKSPACE) {
    text.resize(rt::text::previous_grapheme(text, text.size()));
    return;
  }
  std::string added = key == keys::PASTE ? rt::keyboard().pasted() : rt::key_text(key);
  for (char& c : added)
    if (c == '\n') c = ' ';
  const std::string made = rt::text::nfc(text + added);
  text = made.substr(0, rt::text::clip(made, static_cast<std::size_t>(width)).bytes);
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
    canvas_->place_cursor(l.row, l.col + rt::len(locator_));
    if (!rt::keyboard().wait_for_key_ms(delay)) break;
    int k = rt::keyboard().read_key_if_any();
    if (keys::is_printable(k) || k == keys::BACKSPACE || k == keys::PASTE) {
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
