#pragma once
// Every report's layout: its ReportDef over the values of one run.
#include "reports/family/report_def.h"

namespace inv::reports::layouts {

ReportDef insr(RunState& run);      // insurance listing
ReportDef ininsr(RunState& run);    // items by type of insurance
ReportDef invinstr(RunState& run);  // tagged items by type of insurance
ReportDef inrmr(RunState& run);     // items by location
ReportDef intyr(RunState& run);     // items by item type
ReportDef invtr(RunState& run);     // tagged items by item type
ReportDef roor(RunState& run);      // location list
ReportDef typr(RunState& run);      // types list
ReportDef comrt(RunState& run);     // tagged businesses, one a page
ReportDef datrt(RunState& run);     // an item's tagged dated tasks, one a page
ReportDef iter(RunState& run);      // the claim in memory, one line a page

}  // namespace inv::reports::layouts
