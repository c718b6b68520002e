#pragma once
// TagQueue: the records tagged in the taggable browse tables, one entry per
// record with its key pointer (its place in the browse order). Kept sorted by
// record pointer so a tag is found by binary search; a report sorts it by key
// pointer to print in browse order and sorts it back when it is done.
#include <cstdint>

#include "platform/runtime/records/ordered_list.h"

namespace inv::rt {

struct TagEntry {
  int32_t record_pointer = 0;
  int32_t key_pointer = 0;
};

class TagQueue {
 public:
  bool contains(int32_t record_pointer) const;
  // Adds the record (or updates its key pointer when it is tagged already).
  void tag(int32_t record_pointer, int32_t key_pointer = 0);
  void untag(int32_t record_pointer);
  // Tags an untagged record, untags a tagged one; true when it is tagged now.
  bool flip(int32_t record_pointer, int32_t key_pointer = 0);
  void clear();
  int count() const { return list_.count(); }

  void sort_by_key_pointer();
  void sort_by_record_pointer();

  // The entries in their current order (get(n) is 1-based, error 30 beyond the end).
  OrderedList<TagEntry>& list() { return list_; }
  const OrderedList<TagEntry>& list() const { return list_; }

 private:
  // Position of the record's entry (1-based), or 0.
  int find(int32_t record_pointer) const;

  OrderedList<TagEntry> list_;
  bool by_key_ = false;
};

// The one queue the browse tables, the tag-queue reports and the remove-tagged process share.
TagQueue& tag_queue();

}  // namespace inv::rt
