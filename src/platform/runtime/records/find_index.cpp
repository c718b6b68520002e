/*
 * Opens the find index through the backend chosen for the path; a failed connection gives nullptr,
 * with connect's failure.
 */
#include "platform/runtime/records/find_index.h"

#include "platform/runtime/records/backend.h"

namespace inv::rt {

std::unique_ptr<FindIndex> open_find_index(const std::string& path, Failure& failure) {
  Backend& backend = backend_for(path);
  std::shared_ptr<Connection> c = backend.connect(path, false, failure);
  if (!c) return nullptr;
  return backend.find_index(c);
}

}  // namespace inv::rt
