/*
 * Looks a policy up by putting its identifier into the shared INS buffer and reading by key K__.
 */
#include "links/policy_links.h"

#include "data/records/ins.h"
#include "engine/file_errors.h"

namespace inv::links {

bool read_policy(int32_t id) {
  if (id == 0) return false;
  rt::RecordFile& policies = data::file::INS;
  policies.clear();
  data::INS.SYSID = id;
  policies.get(data::InsRecord::K__);
  return !engine::ended(policies);
}

}  // namespace inv::links
