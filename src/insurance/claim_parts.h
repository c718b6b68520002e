#pragma once
// What the claim screens and the batch processes share.
#include <cstdint>

#include "attachments/removing.h"

namespace inv::insurance {

// The claim line in the ITE buffer (read last) deleted with its notes and
// its attached files (links: held over the rule that deletes the lines);
// 0 or a file error code.
int delete_line_with_notes(attachments::OwnerLinks& links);

}  // namespace inv::insurance
