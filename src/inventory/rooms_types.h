#pragma once
// Locations (ROOM) and item types (TYPES): the two name lists every item
// refers to by name. Each has a browse table and a one-line form.
#include "engine/form/form_request.h"

namespace inv::inventory {

void RMTU();  // "Locations": browse table, update or lookup mode
engine::FormResult RMF(const engine::FormRequest& request);  // location form, called by RMTU
void TYTU();  // "Types"
engine::FormResult TYF(const engine::FormRequest& request);  // type form

}  // namespace inv::inventory
