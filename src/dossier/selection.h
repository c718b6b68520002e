#pragma once
// The items a dossier holds, each read in turn into the item buffer: every
// item by location, those of one location or of one policy type, the tagged
// ones in the order their table showed them, or a claim's (its lines in the
// lines' order, each with its line in the line buffer).
#include <functional>

#include "dossier/dossier.h"

namespace inv::dossier {

// Runs each for every item chosen until it returns false; false when a read
// failed (the file's error says which) or the claim does not exist.
bool each_item(const Choice& choice, const std::function<bool()>& each);

}  // namespace inv::dossier
