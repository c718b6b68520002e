#pragma once
// What must hold between the attachments of a set and the contents kept
// beside them: every link's content is there with the size the link says,
// every content's bytes give the SHA-256 that names it, and every content
// has a link.
#include <filesystem>
#include <functional>

#include "data/checked_file.h"
#include "data/invariants.h"

namespace inv::data {

// attachments: the set's ATTACH file; database: the set's database file.
void check_contents(CheckedFile& attachments, const std::filesystem::path& database,
                    const std::function<void(Violation)>& report);

}  // namespace inv::data
