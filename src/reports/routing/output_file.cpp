#include <cstring>

#include "engine/procedure_scope.h"
#include "platform/kit/boxes.h"
#include "platform/kit/start_and_end.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/routing_procedures.h"
#include "reports/routing/whole_file.h"
#include "reports/viewer/viewer.h"

namespace inv::reports {

std::string output_file() { return rt::clip(kit::report_work_file()); }

bool read_output(std::string& bytes) {
  const std::string name = output_file();
  const int error = read_whole_file(rt::dos_path(name), bytes);
  if (error == 0) return true;
  kit::MESSAGE("The file " + name + " cannot be read: " + std::strerror(error) + ".");
  return false;
}

void SAA2SCRN() {
  engine::ProcedureScope scope("SAA2SCRN", "", {});
  std::string bytes;
  if (read_output(bytes)) view_text(output_file(), bytes);
}

}  // namespace inv::reports
