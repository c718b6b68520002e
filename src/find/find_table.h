#pragma once
// FINDTU: Files › Find, and Ctrl+F in the item tables. A search line over
// the text of every item, note, dated task, business and policy of the set:
// as the user types, the records whose text holds every term fill the list
// (once typing pauses, so a held key never queues one search after
// another), each with what was found, where, and the part that holds the
// first term. Enter opens the record's own form (a note's owner's, a dated
// task's item's tasks); Esc returns.
#include <memory>

#include "engine/browse/browse_config.h"
#include "find/found_rows.h"
#include "find/set_readers.h"
#include "platform/runtime/keyboard/keys.h"

namespace inv::find {

void FINDTU();

// The key the item tables open it with.
constexpr int FIND_KEY = keys::ctrl('F');

// The table over the rows, for FINDTU and what drives it key by key (the
// benchmark): it opens the readers' files.
engine::BrowseConfig find_table(SetReaders& readers, const std::shared_ptr<FoundRows>& rows);

// How long typing must pause before the finds are looked for.
constexpr int SEARCH_DELAY_MS = 150;

}  // namespace inv::find
