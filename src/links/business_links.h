#pragma once
// A record's link to a business (COMPANY): items (maker, source) and
// policies (carrier) refer to a business by its identifier and keep a copy
// of its name.
#include <cstdint>

#include "platform/runtime/records/record.h"

namespace inv::links {

struct BusinessLink {
  int32_t* id;
  rt::Str<35>* name;
};

// The business table in lookup mode, opened at the linked business: by the
// identifier while it names a business of the name typed (letter case
// aside), else by the name (the identifier becomes 0). A pick puts the
// business's identifier and name into the link; without one, the linked
// business's name as it is now (it may have been renamed in the lookup).
void pick_business(const BusinessLink& link);
// The linked business's name copied into the link (a record being opened);
// nothing when the identifier is 0 or names no business.
void copy_business_name(const BusinessLink& link);
// A name that no longer names the linked business (typed over, letter case
// aside) leaves the record without a link: the identifier becomes 0.
void unlink_other_name(const BusinessLink& link);

}  // namespace inv::links
