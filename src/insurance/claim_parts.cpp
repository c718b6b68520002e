/*
 * Deletes one claim line, then its notes and attachment links, stopping at the first error.
 */
#include "insurance/claim_parts.h"

#include "attachments/removing.h"
#include "data/records/itemlist.h"
#include "links/notes.h"
#include "platform/runtime/screen/display.h"

namespace inv::insurance {

int delete_line_with_notes(attachments::OwnerLinks& links) {
  // Taken before the delete, as the later steps still need it.
  const int32_t line = data::ITE.ITEID;
  data::file::ITEMLIST.del();
  if (int e = data::file::ITEMLIST.error()) return e;
  if (int e = links::delete_note("ITEMLIST", line)) return e;
  return links.remove({"ITEMLIST", line});
}

}  // namespace inv::insurance
