#pragma once
// Files attached to an owner: each read from its path (a regular file of at
// most the size limit), its content stored beside the records unless the
// inventory holds it already (the same bytes attached elsewhere), and its
// link added. One write rule for all the files asked for: they are added
// together or, when the database fails or Esc stops it, not at all; a file
// that cannot be added (too large, unreadable, attached here already) is
// passed over and said why.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "attachments/limits.h"
#include "attachments/owner.h"

namespace inv::attachments {

struct AddRequest {
  Owner owner;
  std::vector<std::filesystem::path> files;
  std::string caption;  // as typed, the same for every file
  int64_t max_bytes = MAX_FILE_BYTES;
};

struct AddReport {
  int added = 0;
  int32_t first = 0;                 // the record pointer of the first link added
  std::vector<std::string> refused;  // one line a file: "NAME: why"
  // A file error that undid every file (with its words), or kit::STOPPED
  // when Esc stopped the rule: nothing was added then.
  int error = 0;
  std::string error_text;
};

// The ATTACH file must be open. The progress ("n Files of m Added") shows
// on the top line while it runs.
AddReport add_files(const AddRequest& request);

// What the user is told afterwards: empty when every file was added.
std::string report_text(const AddReport& report);

}  // namespace inv::attachments
