#pragma once
// IMPORTF: Files › Import. A form names a CSV file of items or a folder
// inv export wrote; the same import as `inv import` then reads and checks
// every row, the report of what it found (the columns it maps, the rows it
// refuses and why, what it would add) is shown in the viewer, and only then
// does the user say whether to store it, into the current inventory; the
// refused rows are left out. A long check or write shows its progress, and
// Esc stops it with nothing stored.
#include <string>

namespace inv::importer {

void IMPORTF();

// The import of the file or folder at path (as typed: a relative name is
// taken from the working directory, "~/" from the home folder) into the
// current set, with the report in the viewer and the question after it.
void import_interactively(const std::string& path);

}  // namespace inv::importer
