#pragma once
// Locations (ROOM) and item types (TYPES): the two name lists every item
// refers to by name. Each has a browse table and a one-line form.
namespace inv::inventory {

void RMTU();  // "Locations": browse table, update or lookup mode
void RMF();   // location form, called by RMTU with G.ACTION 1, 2 or 3
void TYTU();  // "Types"
void TYF();   // type form

}  // namespace inv::inventory
