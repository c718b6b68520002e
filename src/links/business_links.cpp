/*
 * Keeps a record's business identifier and its copy of the name in step with the COMPANY file,
 * which is read through its shared buffer. Copying and unlinking work under a snapshot of that
 * file; picking leaves the buffer at the lookup's result.
 */
#include "links/business_links.h"

#include "data/records/company.h"
#include "engine/file_errors.h"
#include "engine/form/lookup_field.h"
#include "links/pickers.h"
#include "platform/runtime/values/strings.h"

namespace inv::links {

namespace {

// The business of the identifier into the buffer; false when there is none.
bool read_business(int32_t id) {
  if (id == 0) return false;
  data::file::COMPANY.clear();
  data::COM.COMID = id;
  data::file::COMPANY.get(data::CompanyRecord::KCOMID);
  return !engine::ended(data::file::COMPANY);
}

}  // namespace

void copy_business_name(const BusinessLink& link) {
  rt::RecordFile::Snapshot keep(data::file::COMPANY);
  if (read_business(*link.id)) *link.name = data::COM.COMPANY.view();
}

void unlink_other_name(const BusinessLink& link) {
  if (*link.id == 0) return;
  rt::RecordFile::Snapshot keep(data::file::COMPANY);
  // The name is compared only after a successful read, since otherwise the buffer holds no linked
  // business.
  if (!read_business(*link.id) || !rt::equal_nocase(data::COM.COMPANY.clip(), link.name->clip())) *link.id = 0;
}

void pick_business(const BusinessLink& link) {
  if (!read_business(*link.id) || !rt::equal_nocase(data::COM.COMPANY.clip(), link.name->clip())) {
    *link.id = 0;
    data::file::COMPANY.clear();
    data::COM.COMPANY = link.name->view();
  }
  if (engine::pick_with(business_table)) {
    *link.id = data::COM.COMID;
    *link.name = data::COM.COMPANY.view();
  } else {
    // With the identifier at 0 this does nothing, and the typed name stays.
    copy_business_name(link);
  }
}

}  // namespace inv::links
