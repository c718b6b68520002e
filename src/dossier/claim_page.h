#pragma once
// A claim in the dossier: its heading and policy, its lines with their
// amounts, the chain of its totals as the printed claim computes them, its
// notes and its own files (the claim is in the claim buffer).
#include "dossier/attached_files.h"
#include "dossier/dossier_pdf.h"

namespace inv::dossier {

bool claim_page(DossierPdf& pdf, AttachedFiles& files);

}  // namespace inv::dossier
