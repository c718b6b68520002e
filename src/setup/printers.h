#pragma once
// The printers the reports are printed on, with the control codes sent at
// the head and foot of every page: their list, their form and the choice of
// the printer for reports.
#include "engine/form/form_request.h"

namespace inv::setup {

// "Printer": the printers by name, the selected one marked; update mode from
// the set-up menu, selection mode (G.ACTION 4) from PRNTUN.
void PRNTU();
// "Printer Codes": one printer's name and codes, in decimal or ASCII entry.
engine::FormResult PRNF(const engine::FormRequest& request);
// The printer for reports: the list in selection mode, starting on the
// printer selected now; a pick is stored in the configuration.
void PRNTUN();

}  // namespace inv::setup
