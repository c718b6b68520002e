#include "platform/runtime/records/tag_queue.h"

#include <algorithm>

namespace inv::rt {

namespace {

bool by_record(const TagEntry& a, const TagEntry& b) { return a.record_pointer < b.record_pointer; }
bool by_key(const TagEntry& a, const TagEntry& b) {
  return a.key_pointer != b.key_pointer ? a.key_pointer < b.key_pointer : a.record_pointer < b.record_pointer;
}

}  // namespace

int TagQueue::find(int32_t record_pointer) const {
  const auto& v = list_.items();
  if (by_key_) {
    auto it = std::find_if(v.begin(), v.end(), [&](const TagEntry& e) { return e.record_pointer == record_pointer; });
    return it == v.end() ? 0 : static_cast<int>(it - v.begin()) + 1;
  }
  auto it = std::lower_bound(v.begin(), v.end(), TagEntry{record_pointer, 0}, by_record);
  return it != v.end() && it->record_pointer == record_pointer ? static_cast<int>(it - v.begin()) + 1 : 0;
}

bool TagQueue::contains(int32_t record_pointer) const { return find(record_pointer) != 0; }

void TagQueue::tag(int32_t record_pointer, int32_t key_pointer) {
  TagEntry e{record_pointer, key_pointer};
  if (int n = find(record_pointer)) {
    if (!by_key_) {
      list_.put(n, e);
      return;
    }
    list_.del(n);
  }
  if (by_key_)
    list_.add_sorted(e, by_key);
  else
    list_.add_sorted(e, by_record);
}

void TagQueue::untag(int32_t record_pointer) {
  if (int n = find(record_pointer)) list_.del(n);
}

bool TagQueue::flip(int32_t record_pointer, int32_t key_pointer) {
  if (int n = find(record_pointer)) {
    list_.del(n);
    return false;
  }
  tag(record_pointer, key_pointer);
  return true;
}

void TagQueue::clear() { list_.free(); }

void TagQueue::sort_by_key_pointer() {
  list_.sort(by_key);
  by_key_ = true;
}

void TagQueue::sort_by_record_pointer() {
  list_.sort(by_record);
  by_key_ = false;
}

TagQueue& tag_queue() {
  static TagQueue queue;
  return queue;
}

}  // namespace inv::rt
