#pragma once
// What the item form asks of the other files: the item's policy (found by its
// type, kept while the text still names it), its dated tasks and notes, and
// the claim that may hold it.
#include <cstdint>

namespace inv::engine {
class RecordForm;
}

namespace inv::inventory {

// The Policy field left: an empty text means no policy; a text that still
// names the linked policy's type (letter case aside) keeps the link; any
// other is looked up by type (the first policy of it), and one that names no
// policy opens INSLU. False when that lookup was left without a pick.
bool take_policy(engine::RecordForm& form, bool validate);
// INSLU opened at the item's policy (by its identifier while it exists, else
// by the type typed); a pick links the item to it. A policy that no longer
// exists unlinks the item.
void pick_policy();
// The expiration date of the item's policy, 0 when it has none.
int32_t policy_expiration(int32_t policy);

// A claim item refers to the item.
bool item_claimed(int32_t item);
// The item's dated tasks, their shared note, the item's own note and its
// attached files deleted; 0 or a file error code.
int delete_item_attachments(int32_t item);

}  // namespace inv::inventory
