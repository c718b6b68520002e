// Tagging one record or every record of the range.
#include <vector>

#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "platform/kit/work_progress.h"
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
    refresh();
    return;
  }
  // The range is walked first: Esc during the walk leaves the tags as they were.
  std::vector<int32_t> range;
  bool stopped = false;
  {
    kit::WorkProgress progress(key == keys::alt('T') ? "Tagged" : "Flipped");
    const int64_t total = config_.totals ? count_ : -1;
    // Only the record pointers are wanted: the key's index alone gives them.
    // The progress looks at the clock: once every few hundred records is often enough.
    if (progress.step(0, total) && !reader_.each_pointer([&](int32_t p) {
          range.push_back(p);
          return range.size() % 256 != 0 || progress.step(static_cast<int64_t>(range.size()), total);
        }))
      ended(*config_.file);
    if (!progress.stopped()) progress.step(static_cast<int64_t>(range.size()), total);
    stopped = progress.stopped();
  }
  if (stopped) {
    kit::WorkProgress::tell_stopped();
  } else {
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
