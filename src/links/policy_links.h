#pragma once
// A record's link to a policy (INS): items refer to the policy that insures
// them, and claims to the policy they are made against, by its identifier.
#include <cstdint>

namespace inv::links {

// The policy with the identifier into the INS buffer; false when there is
// none. No policy has the identifier 0: the buffer is then left as it was.
bool read_policy(int32_t id);

}  // namespace inv::links
