#pragma once
// The print commands of the item, business and dated-task tables: Alt+P and
// their print labels call these, one a report. Each says for now that its
// report is not available yet.
namespace inv::inventory::print {

void INVTR();     // the tagged items: INRMTU, INTYTU, INVALTU
void INVINSTR();  // the tagged items of a policy: INVINSTU
void COMRT();     // the tagged businesses: COMTU
void DATRT();     // the tagged dated tasks of an item: DATTU

}  // namespace inv::inventory::print
