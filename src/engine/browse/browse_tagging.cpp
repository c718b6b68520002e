// Tagging one record or every record of the range.
#include "engine/browse/browse_table.h"
#include "engine/browse/tags.h"
#include "platform/kit/colours.h"

namespace inv::engine {

void BrowseTable::tag_row(int key) {
  PageRow* r = page_.row(bar_);
  if (!r) return;
  bool on = key == keys::GREY_PLUS ? true : key == keys::GREY_MINUS ? false : !r->tagged;
  if (on) {
    // The key pointer is the record's place in the table's order, asked only
    // when a tag is set so that filling a page costs no counting.
    config_.file->get(r->pointer);
    if (config_.file->error() == rt::error_code::NONE) r->key_pointer = config_.file->key_position(config_.key);
  }
  tags::set(r->pointer, r->key_pointer, on);
  r->tagged = on;
  draw_row(bar_);
}

void BrowseTable::tag_key(int key) {
  if (page_.empty()) return;
  tag_row(key);
  key_down();
}

void BrowseTable::tag_all(int key) {
  if (key == keys::alt('U')) {
    tags::clear();
  } else {
    // A small box with a rotating character while the range is walked.
    static const char spinner[] = {'\xB3', '/', '\xC4', '\\'};
    rt::Attr attr = kit::colour(15, 4);
    rt::Window box(11, 33, 3, 14, attr, rt::Frame::Single);
    box.show(2, 3, "Working!");
    if (key == keys::alt('T')) tags::clear();
    int turn = 0;
    int32_t place = 0;  // the key pointer: counted on from the range's first record
    for (bool ok = reader_.first(); ok; ok = reader_.next()) {
      place = place ? place + 1 : config_.file->key_position(config_.key);
      int32_t p = config_.file->pointer();
      tags::set(p, place, key == keys::alt('T') ? true : !tags::tagged(p));
      box.put_char(2, 12, static_cast<uint8_t>(spinner[turn++ % 4]), attr);
    }
  }
  refresh();
}

}  // namespace inv::engine
