/*
 * Gives each report a procedure without parameters. Each one hands its layout builder, not a
 * finished layout, to run_report, because a builder needs the RunState of the run it describes.
 */
#include "reports/reports.h"

#include "reports/family/report_run.h"
#include "reports/layouts/layouts.h"

namespace inv::reports {

void INSR() { run_report(layouts::insr); }
void ININSR() { run_report(layouts::ininsr); }
void INRMR() { run_report(layouts::inrmr); }
void INTYR() { run_report(layouts::intyr); }
void INVTR() { run_report(layouts::invtr); }
void INVINSTR() { run_report(layouts::invinstr); }
void ROOR() { run_report(layouts::roor); }
void TYPR() { run_report(layouts::typr); }
void COMRT() { run_report(layouts::comrt); }
void DATRT() { run_report(layouts::datrt); }
void ITER() { run_report(layouts::iter); }

}  // namespace inv::reports
