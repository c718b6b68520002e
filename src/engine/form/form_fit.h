#pragma once
// Where a form's parts stand against its window: the window on the screen,
// every entry field whole inside the window (inside its frame when it has
// one), every text within it. The window clips whatever reaches beyond it,
// so a part that does not fit would be cut off unseen: the form refuses to
// open (RecordForm throws std::logic_error). Command words may lie outside:
// a form on a table's row answers to the words the table shows below it.
#include <string>
#include <vector>

#include "engine/form/form_config.h"

namespace inv::engine {

// One line for each part that reaches beyond its place; empty when all fit.
std::vector<std::string> misfits(const FormConfig& config, const rt::Rect& window);

}  // namespace inv::engine
