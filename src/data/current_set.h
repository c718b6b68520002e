#pragma once
// This copy's current inventory file set. Each running copy of the program
// has its own: it is taken from the configuration when the program starts,
// changed only by this copy's Select, and written to the configuration for
// the next start; what another copy selects never moves it. While a set is
// current the copy holds its database's use lock shared, so that no other
// copy deletes the inventory it works in; a copy that deletes a set holds it
// alone.
#include <cstdint>
#include <memory>

#include "platform/runtime/records/backend.h"

namespace inv::data {

int32_t current_set();

// Holds the set's database in use (shared), waiting up to wait_ms while
// another copy deletes it: nullptr when it could not be had.
std::unique_ptr<rt::UseLock> hold_set(int32_t set, int wait_ms);
// Holds the set's database alone, for its deletion: nullptr at once when
// another copy of the program has it as its current set.
std::unique_ptr<rt::UseLock> hold_set_alone(int32_t set);

// Makes set this copy's current set and forms its nine disk names; the hold
// (hold_set) is kept while the set is current, and the one before is let go.
void make_current(int32_t set, std::unique_ptr<rt::UseLock> hold = nullptr);

}  // namespace inv::data
