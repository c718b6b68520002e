#pragma once
// Businesses (COMPANY): the insurers, makers and dealers the household deals
// with. Items and policies refer to a business by its identifier and keep a
// copy of its name.
#include <cstdint>
#include <string>

#include "engine/form/form_request.h"
#include "platform/runtime/records/record.h"

namespace inv::insurance {

void COMTU();  // "Businesses": update mode, or lookup mode (G.ACTION 4)
engine::FormResult COMF(const engine::FormRequest& request);  // the business form, called by COMTU

// A record's link to a business: its identifier and its copy of the name.
struct BusinessLink {
  int32_t* id;
  rt::Str<35>* name;
};
// COMTU in lookup mode, opened at the linked business: by the identifier
// while it names a business of the name typed (letter case aside), else by
// the name (the identifier becomes 0). A pick puts the business's identifier
// and name into the link; without one, the linked business's name as it is
// now (it may have been renamed in the lookup).
void pick_business(const BusinessLink& link);
// The linked business's name copied into the link (a record being opened);
// nothing when the identifier is 0 or names no business.
void copy_business_name(const BusinessLink& link);
// A name that no longer names the linked business (typed over, letter case
// aside) leaves the record without a link: the identifier becomes 0.
void unlink_other_name(const BusinessLink& link);

// The write rules of the business form, in its transaction: the new name of
// business id into every item (maker, source) and policy (carrier) linked to
// it; or, for a business being deleted, those links set to 0 with the names
// kept. Each shows its progress on the top line; 0, a file error code, or
// kit::STOPPED when Esc stopped it.
int rename_business_copies(int32_t id, const std::string& name);
int unlink_business(int32_t id);

}  // namespace inv::insurance
