#pragma once
// The find index of an inventory set: the files whose layouts name find
// parts (their text is what Files › Find looks through), kept in the set's
// database by the record service (platform/runtime/records/find_index.h).
// The program makes it for a set that lacks it when the set opens; the
// tools check it and make it again.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/record_catalog.h"
#include "platform/runtime/records/find_index.h"

namespace inv::data {

// The catalog's files the index holds, in the catalog's order.
std::vector<const CatalogFile*> indexed_files();

// The indexed files with record buffers of their own, for the index's work.
class FindFiles {
 public:
  FindFiles();
  const std::vector<rt::FindFile>& files() const { return files_; }

 private:
  std::vector<std::unique_ptr<RecordBuffer>> buffers_;
  std::vector<rt::FindFile> files_;
};

// The index of the current set made when it lacks any of its files: a long
// making shows its progress, and Esc stops it (nothing is kept then, and
// the next opening of the set or of Find tries again). True when the index
// is whole afterwards (also when the set has no database yet: its files
// start kept when they are made); a failure is shown to the user. A set
// found whole is not looked at again while the program runs: from then on
// its write rules keep it.
bool keep_find_index();

// The tools, on a database file: what is wrong with its index, one line
// each; and the index made again from every record.
rt::Failure find_index_problems(const std::filesystem::path& database,
                                const std::function<void(const std::string&)>& report);
rt::Failure make_find_index_again(const std::filesystem::path& database);

}  // namespace inv::data
