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

  // Only the printer changes in the stored record, whatever another copy of
  // the program stored meanwhile.
  const int32_t chosen = data::PRN.PRNID;
  const int e = data::update_configuration([chosen] { data::INC.PRNID = chosen; });
  // Another copy was writing and the user did not wait: nothing changed.
  if (e == 0 || e == rt::error_code::RECORD_HELD) return;
  // What the program goes on with is what the file holds.
  rt::stop_box(std::to_string(e) + " " + rt::error_text(e));
}

}  // namespace inv::setup
