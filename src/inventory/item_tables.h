#pragma once
// The configurations of the item tables, for their procedures (items.h) and
// for what drives a table key by key (the benchmarks).
#include "engine/browse/browse_config.h"

namespace inv::inventory {

engine::BrowseConfig by_location_table();  // INRMTU
engine::BrowseConfig by_type_table();      // INTYTU
engine::BrowseConfig value_by_type_table();  // INVALTU: the range from its header field
engine::BrowseConfig by_policy_table();    // INVINSTU
engine::BrowseConfig item_picker_table();  // INTYLU

}  // namespace inv::inventory
