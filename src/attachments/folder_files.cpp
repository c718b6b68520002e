/*
 * Turns a path into the sorted list of files to add, or into a refusal; exactly one of the two is
 * filled on return.
 */
#include "attachments/folder_files.h"

#include <algorithm>

#include "attachments/typed_path.h"

namespace inv::attachments {

namespace fs = std::filesystem;

NamedFiles files_named(const fs::path& path) {
  NamedFiles out;
  const std::string shown = shown_path(path);
  if (path.empty()) {
    out.refusal = "Type the name of a file or a folder.";
    return out;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    out.refusal = shown + " does not exist.";
    return out;
  }
  // Anything that is not a folder passes as it is; its size and readability are not checked here.
  if (!fs::is_directory(status)) {
    out.files.push_back(path);
    return out;
  }
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(".")) continue;
    // A separate error code, so one entry whose kind cannot be told does not end the listing.
    std::error_code kind;
    if (it->is_directory(kind)) continue;
    out.files.push_back(it->path());
  }
  // A listing that broke off halfway is refused whole, not added in part.
  if (ec) {
    out.files.clear();
    out.refusal = "The folder " + shown + " cannot be read: " + ec.message() + ".";
    return out;
  }
  std::sort(out.files.begin(), out.files.end());
  if (out.files.empty()) out.refusal = "The folder " + shown + " holds no files.";
  return out;
}

}  // namespace inv::attachments
