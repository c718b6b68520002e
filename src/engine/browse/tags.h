#pragma once
// The tables' view of the shared tag queue: a record is tagged when its
// record pointer is in the queue.
#include <cstdint>

namespace inv::engine::tags {

bool tagged(int32_t record_pointer);
void set(int32_t record_pointer, int32_t key_pointer, bool on);
void clear();

}  // namespace inv::engine::tags
