#pragma once
// The common run of every report: printer codes, the detail question, the
// work file built through the page engine with the progress window, the
// routing of the finished file, and the work file deleted however the run
// ends.
#include "reports/family/report_def.h"

namespace inv::reports {

void run_report(Layout layout);

}  // namespace inv::reports
