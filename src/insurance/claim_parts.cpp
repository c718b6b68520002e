#include "insurance/claim_parts.h"

#include "data/records/itemlist.h"
#include "inventory/notes.h"

namespace inv::insurance {

int delete_line_with_notes() {
  const int32_t line = data::ITE.ITEID;
  data::file::ITEMLIST.del();
  if (int e = data::file::ITEMLIST.error()) return e;
  return inventory::delete_note("ITEMLIST", line);
}

}  // namespace inv::insurance
