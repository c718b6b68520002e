/*
 * Gives the name of the report's work file, passed through rt::clip, and shows that file in the
 * viewer within a procedure scope.
 */
#include "engine/procedure_scope.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/routing_procedures.h"
#include "reports/viewer/viewer.h"

namespace inv::reports {

std::string output_file() { return rt::clip(kit::report_work_file()); }

void SAA2SCRN() {
  engine::ProcedureScope scope("SAA2SCRN", "", {});
  view_file(output_file());
}

}  // namespace inv::reports
