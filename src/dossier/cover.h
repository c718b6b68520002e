#pragma once
// The dossier's first pages: the cover (owner, inventory, date, what the
// dossier holds, the totals of its items and of each policy that insures
// them) and the summary table of its items, one line each.
#include "dossier/dossier.h"
#include "dossier/dossier_pdf.h"

namespace inv::dossier {

// The totals come from a pass over the chosen items; false when a read failed.
bool cover(DossierPdf& pdf, const Choice& choice, const Options& options, int& items);
bool summary(DossierPdf& pdf, const Choice& choice);

}  // namespace inv::dossier
