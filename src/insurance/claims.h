#pragma once
// Claims (CLAIMS) against a policy and their itemized lines (ITEMLIST): the
// claim table and form, the claim's line table and form, and the batch
// processes that add the items of the claim's policy type and remove the
// tagged lines. The line table, its form, the batch processes and the printed
// claim work on the claim in the CLA buffer and its policy in the INS
// buffer, as the claim form leaves them.
#include "engine/browse/browse_config.h"
#include "engine/form/form_request.h"

namespace inv::insurance {

void CLATU();  // "Claim List": every claim by date
engine::FormResult CLAF(const engine::FormRequest& request);  // "Itemized Claim List", called by CLATU
void ITETU();  // the claim's lines below its heading, opened by CLAF once the heading is stored
engine::FormResult ITEF(const engine::FormRequest& request);  // one claim line, called by ITETU
// "Add items": a line for every item insured under the claim's policy type
// that is on no claim yet, each for the item's value times its quantity.
void ITEA_P();
// "Remove tagged": the tagged lines of the claim, each with its notes.
void ITER_PT();

// The configurations of the two tables, for their procedures and for what
// drives a table key by key (the benchmarks).
engine::BrowseConfig claim_table();  // CLATU
engine::BrowseConfig line_table();   // ITETU

}  // namespace inv::insurance
