#pragma once
// Businesses (COMPANY): the insurers, makers and dealers the household deals
// with. Items and policies refer to a business by its identifier and keep a
// copy of its name (links/business_links.h).
#include <cstdint>
#include <string>

#include "engine/form/form_request.h"

namespace inv::insurance {

void COMTU();  // "Businesses": update mode, or lookup mode (G.ACTION 4)
engine::FormResult COMF(const engine::FormRequest& request);  // the business form, called by COMTU

// The write rules of the business form, in its transaction: the new name of
// business id into every item (maker, source) and policy (carrier) linked to
// it; or, for a business being deleted, those links set to 0 with the names
// kept. Each shows its progress on the top line; 0, a file error code, or
// kit::STOPPED when Esc stopped it.
int rename_business_copies(int32_t id, const std::string& name);
int unlink_business(int32_t id);

}  // namespace inv::insurance
