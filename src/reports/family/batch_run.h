#pragma once
// The batch processes of the report family: a report's record loop over the
// records a selection names (the items of a policy type, the tagged records
// of a table), with its progress on the top line, acting on each record
// instead of printing it. All the batch's writes are one transaction. Esc or
// Ctrl+Esc stops it between records and undoes all it did (the tags of its
// files come back too); a file error undoes the whole batch and ends the
// program through the stop box.
#include <functional>
#include <string>
#include <vector>

#include "reports/family/report_def.h"

namespace inv::reports {

struct Batch {
  std::string procedure;               // "ITEA_P": help context and file handle
  std::vector<rt::RecordFile*> files;  // made available for the run; they come back as they were
  // The records, chosen and read as a report's are: only its file, order,
  // key, range and selection count.
  ReportDef records;
  std::function<int()> each;  // acts on the record read: 0, or the file error code that stops the batch
  // Runs under the batch's write lock before the first record: why the batch
  // cannot go on now (another copy of the program deleted what it works
  // for), empty when it can. Nothing is done then, and the reason is shown.
  std::function<std::string()> check;
};

// True when every record was passed; false when a key stopped the batch, its
// check refused it or another copy of the program was writing and the user
// did not wait: nothing was kept then.
bool run_batch(const Batch& batch);

}  // namespace inv::reports
