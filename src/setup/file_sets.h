#pragma once
// Inventory file sets: several inventories side by side, each in record
// files of its own. The list of sets picks the current one, adds, renames and
// deletes sets; a deleted set takes its files with it.
#include "engine/form/form_request.h"

namespace inv::setup {

// The highest set number: the list shows four digits.
constexpr int LAST_SET_NUMBER = 9999;

// The list of sets ("Select File"). On return the FIL buffer holds the
// current set, which a Select may have changed.
void FILTU();
// The one-line form of a set in the list: its name; deleting a set removes
// its files first.
engine::FormResult FILF(const engine::FormRequest& request);
// Removes the files of the set in the FIL buffer and forms the current
// set's disk names again. A file that never existed counts as removed; each
// real failure shows the stop box (Esc there ends the program). True when
// every file is gone.
bool FIL_DEL();

}  // namespace inv::setup
