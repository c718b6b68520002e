#pragma once
// Links taken away: a link deleted takes its content with it when no other
// link has that content. Both run inside the caller's transaction when one
// is open (an owner deleted with its attachments), else each write on its own.
#include <map>
#include <string>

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

// The same for a rule that deletes many owners (a claim's lines): the
// ATTACH file opened once for all of them while it lasts, and whether any
// record of an owner's file has links looked for once.
class OwnerLinks {
 public:
  OwnerLinks();
  ~OwnerLinks();
  OwnerLinks(const OwnerLinks&) = delete;
  OwnerLinks& operator=(const OwnerLinks&) = delete;
  int remove(const Owner& owner);

 private:
  bool any_of(const std::string& file);

  bool opened_ = false;  // opened here, closed when it goes
  int error_ = 0;        // why the file could not be opened; 0 also when the set has none
  std::map<std::string, bool> any_;  // by owner file: it has links
};

}  // namespace inv::attachments
