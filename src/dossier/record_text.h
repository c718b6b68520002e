#pragma once
// What the dossier's pages say of the records: amounts and dates as the
// reports print them, a note's lines. The records' text is UTF-8 as it is.
#include <cstdint>
#include <string>
#include <vector>

namespace inv::dossier {

// "$1,234.50", without the blanks a picture pads it with.
std::string money(double value);
// The note of an owner (its file label and identifier) as lines, trailing
// blanks and empty lines at its end left out; none when it has no note.
std::vector<std::string> note_lines(const std::string& file, int32_t id);

}  // namespace inv::dossier
