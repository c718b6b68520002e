/*
 * Selects the catalog files that belong to the database named by a path and has rt::copy_records()
 * copy them.
 */
#include "data/database_copy.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "data/record_catalog.h"
#include "platform/runtime/records/whole_database.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

rt::Failure copy_database_records(const std::string& from, const std::string& to) {
  // The source's file name alone decides the place, in any letter case; the name of the target is
  // not looked at.
  const bool set = rt::upper(std::filesystem::path(from).filename().string()).starts_with("SET");
  // Owns the memory that the entries of files point into, so it must live until the copy returns.
  std::vector<std::unique_ptr<RecordBuffer>> buffers;
  std::vector<rt::FileToCopy> files;
  for (const CatalogFile& f : record_catalog()) {
    if (f.place != (set ? Place::Set : Place::Shared)) continue;
    buffers.push_back(f.make_buffer());
    files.push_back({f.layout, buffers.back()->data()});
  }
  return rt::copy_records(from, to, files);
}

}  // namespace inv::data
