#pragma once
// Links taken away: a link deleted takes its content with it when no other
// link has that content. Both run inside the caller's transaction when one
// is open (an owner deleted with its attachments), else each write on its own.
#include "attachments/owner.h"

namespace inv::attachments {

// The content of the link in the ATTACH buffer (the record last read)
// erased unless another link has it: the link is being deleted in the same
// transaction. The ATTACH file must be open. 0 or a file error code.
int release_content();

// The link in the ATTACH buffer deleted, with its content as above.
int remove_link();

// Every link of the owner removed so, the owner being deleted. The ATTACH
// file is opened for it when it is not open; a set without attachments has
// none to remove. 0 or a file error code.
int delete_owner_links(const Owner& owner);

}  // namespace inv::attachments
