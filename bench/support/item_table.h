#pragma once
// The items by location as the browse benchmarks open them: tag column,
// location, type and item, the locator on the location, tagging and
// numbering of new items, and a form over the location and the description
// that writes as the item form writes.
#include "engine/browse/browse_table.h"
#include "platform/runtime/records/record_file.h"

namespace inv::bench {

// The table over `file` (an item file of the data layer's layout).
engine::BrowseConfig item_table(rt::RecordFile& file);

}  // namespace inv::bench
