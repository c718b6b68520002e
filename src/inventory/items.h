#pragma once
// Items (INVEN): one record per belonging, entered and kept through the item
// form; four tables list them in different orders, a fifth picks one.
#include "engine/form/form_request.h"

namespace inv::inventory {

// The item form "Inventory Item", called by the item tables.
engine::FormResult INVFF(const engine::FormRequest& request);

void INRMTU();    // "Inventory List By Location": every item, by location
void INTYTU();    // "Inventory List By Type": every item, by type
void INVALTU();   // "Inventory By Type": the items of one type with their values
void INVINSTU();  // "Listing by Insurance Policy": the items of one policy type
// "Inventory List By Type" as a picker: a caller asks for an item with
// G.ACTION 4 and finds it in the INVEN buffer when G.ACTION comes back 0.
void INTYLU();

}  // namespace inv::inventory
