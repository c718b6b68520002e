#pragma once
// The disk names of an inventory file set.
#include <cstdint>

namespace inv::data {

// Forms the nine disk names of this copy's current set (current_set.h) into
// XME.NAME_*. Opens and closes no file.
void FIL_STP();
// The same for any set number (a set being deleted is not the current one).
void form_set_names(int32_t set_number);

}  // namespace inv::data
