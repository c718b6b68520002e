#pragma once
// Reports › Insurance Dossier: which items (all, a location's, a policy
// type's, the tagged ones, a claim's), photos scaled down or at full size,
// and the PDF file to write; then the dossier with its progress.
namespace inv::dossier {

void DOSSF();

}  // namespace inv::dossier
