#pragma once
// An attachment shown on the screen: a photo upright and as large as the
// screen allows, a PDF a page at a time (PgUp, PgDn), any other file with
// what it is; Alt+O opens it with the desktop's viewer, Alt+S saves a copy,
// Esc goes back. A damaged or hostile file gives a message, never a crash
// or a hang: the decoders run with their limits (media/).
#include "data/records/attach.h"

namespace inv::attachments {

void ATTVIEW(const data::AttachRecord& link);

}  // namespace inv::attachments
