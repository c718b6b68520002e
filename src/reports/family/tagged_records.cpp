/*
 * Leaves both the selection and the order to the runtime's tag queue.
 */
#include "reports/family/tagged_records.h"

#include "platform/runtime/records/tag_queue.h"

namespace inv::reports {

std::vector<int32_t> tagged_records(rt::RecordFile& file) { return rt::tagged_in_table_order(file); }

}  // namespace inv::reports
