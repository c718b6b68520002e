#pragma once
// The forms Find opens for a record it found. Find lies below inventory and
// insurance, which do not call each other: the shell hands in how each
// file's record is opened before the first screen, as it hands in the
// pickers (links/pickers.h).
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace inv::find {

// By file label: "INVEN" an item's form, "DATES" an item's dated tasks,
// "INS" a policy's form, "COMPANY" a business's, "CLAIMS" a claim's; each
// gets the record's identifier and says nothing back (the finds are read
// again afterwards).
using Openers = std::map<std::string, std::function<void(int32_t id)>>;
void hand_in(Openers openers);

// Opens the record of a file; false when nothing was handed in for it.
bool open_record(const std::string& file, int32_t id);

}  // namespace inv::find
