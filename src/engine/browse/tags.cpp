/*
 * Forwards to the one shared tag queue and keeps nothing itself; the key pointer goes along only
 * when a record is tagged.
 */
#include "engine/browse/tags.h"

#include "platform/runtime/records/tag_queue.h"

namespace inv::engine::tags {

bool tagged(int32_t record_pointer) { return rt::tag_queue().contains(record_pointer); }

void set(int32_t record_pointer, int32_t key_pointer, bool on) {
  if (on)
    rt::tag_queue().tag(record_pointer, key_pointer);
  else
    rt::tag_queue().untag(record_pointer);
}

void clear() { rt::tag_queue().clear(); }

}  // namespace inv::engine::tags
