#pragma once
// Dated tasks: dated one-line entries of an item (a warranty end, a service,
// an appraisal) and the one note all tasks of the item share.
#include <cstdint>

#include "engine/form/form_request.h"

namespace inv::inventory {

// The dated tasks of an item, in date order.
void DATTU(int32_t item);
// The one-line task form, edited in place on the table's bar row.
engine::FormResult DATF(const engine::FormRequest& request);

// Every dated task of the item and their shared note deleted (the item is
// being deleted); 0 or a file error code.
int delete_item_tasks(int32_t item);

}  // namespace inv::inventory
