#pragma once
// The files an export wrote under attachments/, each named with its SHA-256
// in attachments/ATTACH.csv (or .json): every one read and checked before
// anything is imported, then kept beside the set's records in the import's
// transaction, each content once.
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "importer/import_report.h"
#include "platform/runtime/records/contents.h"

namespace inv::importer {

class AttachedFiles {
 public:
  // False, the reason said in the report, when a file the index names is
  // missing, lies outside the folder's attachments/, is no regular file, is
  // larger than an attached file may be, or does not give its SHA-256. A
  // folder without attachments/ has none: true.
  bool judge(const std::filesystem::path& folder, bool json, ImportReport& report);
  // Stores every content the set does not hold yet: false with why when a
  // file changed since it was judged or the database failed.
  bool store(rt::Contents& contents, std::string& why) const;
  std::size_t count() const { return files_.size(); }

 private:
  std::vector<std::pair<std::filesystem::path, std::string>> files_;  // path, SHA-256; one per content
};

}  // namespace inv::importer
