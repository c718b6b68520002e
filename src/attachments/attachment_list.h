#pragma once
// ATTTU: the files attached to one owner, a table of the family: name,
// kind, size, the day each was added and its caption, in name order. Ins
// adds files by path (a folder adds every file in it), Enter shows the one
// under the bar, Alt+O opens it with the desktop's viewer, Alt+S saves a
// copy, F2 (Ctrl+Enter) edits its caption, Del removes it.
#include <functional>
#include <string>

#include "attachments/owner.h"
#include "engine/browse/browse_config.h"

namespace inv::engine {
class RecordForm;
}

namespace inv::attachments {

// The owner's record is in its buffer (the title names it).
void ATTTU(const Owner& owner);
// Its configuration, for what drives the table key by key.
engine::BrowseConfig attachment_table(const Owner& owner);

// The key and word of the owners' forms: the record must exist first (a new
// one that is complete is stored, as for its notes), then its list opens;
// the form's frame comes back afterwards. owner is asked once the record
// exists (a new record's identifier is decided when it is stored).
void open_attachments(engine::RecordForm& form, bool complete, const std::string& incomplete,
                      const std::function<Owner()>& owner);

}  // namespace inv::attachments
