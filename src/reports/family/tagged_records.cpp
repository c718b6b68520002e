#include "reports/family/tagged_records.h"

#include "platform/runtime/records/tag_queue.h"

namespace inv::reports {

// The queue holds the tags of the one table that calls the report.
std::vector<int32_t> tagged_records(const rt::RecordFile& /*file*/) {
  rt::TagQueue& queue = rt::tag_queue();
  queue.sort_by_key_pointer();
  std::vector<int32_t> out;
  out.reserve(static_cast<std::size_t>(queue.count()));
  for (const rt::TagEntry& e : queue.list().items()) out.push_back(e.record_pointer);
  queue.sort_by_record_pointer();
  return out;
}

}  // namespace inv::reports
