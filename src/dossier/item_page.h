#pragma once
// An item's page of the dossier: every field of the item in the item buffer,
// its notes, its dated tasks with their note, its photos and files; for a
// claim's item also its line (purpose, amount, the line's notes and files).
// The item's PDF documents follow on pages of their own.
#include "dossier/attached_files.h"
#include "dossier/dossier_pdf.h"

namespace inv::dossier {

void item_page(DossierPdf& pdf, AttachedFiles& files, bool claim_line);

}  // namespace inv::dossier
