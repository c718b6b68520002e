#include <string>

#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/lookup_field.h"
#include "engine/procedure_scope.h"
#include "platform/runtime/procedures/procedures.h"
#include "setup/configuration.h"
#include "setup/printers.h"

namespace inv::setup {

void PRNTUN() {
  rt::RecordFile& config = data::file::invcfg;
  rt::RecordFile& printers = data::file::PRNCFG;
  engine::ProcedureScope scope("PRNTUN", "", {&config, &printers});
  data::get_configuration();
  engine::ended(config);
  // The list opens on the printer selected now; on the first when there is none.
  data::PRN.PRNID = data::INC.PRNID;
  printers.get(data::PrncfgRecord::KPRNID);
  if (engine::ended(printers)) printers.clear();

  if (!engine::pick_with(PRNTU)) return;

  // Only the printer changes in the stored record.
  data::get_configuration();
  const bool stored = !engine::ended(config);
  const int32_t before = data::INC.PRNID;
  data::INC.PRNID = data::PRN.PRNID;
  if (stored)
    config.put();
  else
    config.add();
  if (config.error() == 0) return;
  // What the program goes on with is what the file holds.
  const std::string reason = std::to_string(config.error()) + " " + config.error_text();
  data::INC.PRNID = before;
  rt::stop_box(reason);
}

}  // namespace inv::setup
