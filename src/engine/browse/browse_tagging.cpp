// Tagging one record or every record of the range.
#include <vector>

#include "engine/browse/browse_table.h"
#include "platform/kit/colours.h"
#include "platform/runtime/records/tag_queue.h"

namespace inv::engine {

void BrowseTable::tag_row(int key) {
  PageRow* r = page_.row(bar_);
  if (!r) return;
  bool on = key == keys::GREY_PLUS ? true : key == keys::GREY_MINUS ? false : !r->tagged;
  rt::tag_queue().set_order(tag_file_, config_.key.index);
  if (on)
    rt::tag_queue().tag(tag_file_, r->pointer);
  else
    rt::tag_queue().untag(tag_file_, r->pointer);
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
    rt::tag_queue().clear(tag_file_);
  } else {
    // A small box with a rotating character while the range is walked.
    static const char spinner[] = {'\xB3', '/', '\xC4', '\\'};
    rt::Attr attr = kit::colour(15, 4);
    rt::Window box(11, 33, 3, 14, attr, rt::Frame::Single);
    box.show(2, 3, "Working!");
    std::vector<int32_t> range;
    int turn = 0;
    // Only the record pointers are wanted: the walk reads the key's parts alone.
    rt::RecordFile::FieldsRead narrow(*config_.file, {});
    for (bool ok = reader_.first(); ok; ok = reader_.next()) {
      range.push_back(config_.file->pointer());
      // The character turns now and then, not at every record of a long range.
      if ((range.size() & 1023) == 1) box.put_char(2, 12, static_cast<uint8_t>(spinner[turn++ % 4]), attr);
    }
    if (key == keys::alt('T')) {
      rt::tag_queue().clear(tag_file_);
      rt::tag_queue().tag_all(tag_file_, std::move(range));
    } else {
      rt::tag_queue().flip_all(tag_file_, std::move(range));
    }
    // Set last: clearing the file's tags forgets their order with them.
    rt::tag_queue().set_order(tag_file_, config_.key.index);
  }
  refresh();
}

}  // namespace inv::engine
