#pragma once
// The forms of the attachment list: adding files by path (Ins), a link's
// caption (F2) and its delete (Del).
#include "attachments/owner.h"
#include "engine/form/form_request.h"

namespace inv::attachments {

// The list's form: ADD asks for a file or a folder and a caption and adds
// them to the owner; CHANGE edits the caption of the link in the buffer;
// DELETE removes the link (and its content with the last link).
engine::FormResult ATTF(const Owner& owner, const engine::FormRequest& request);

}  // namespace inv::attachments
