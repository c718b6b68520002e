#pragma once
// The record files an import writes: those of one set and the shared ones
// of a working directory, each with a record buffer of its own and opened
// as the tools open them, so an import never touches the program's shared
// buffers (Files › Import runs over the program's own tables).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/record_catalog.h"
#include "platform/runtime/records/record_file.h"

namespace inv::importer {

class ImportFiles {
 public:
  ImportFiles(const std::filesystem::path& root, int32_t set);
  ImportFiles(const ImportFiles&) = delete;
  ImportFiles& operator=(const ImportFiles&) = delete;

  int32_t set() const { return set_; }
  rt::RecordFile& file(const std::string& label);
  template <typename Record>
  Record& record(const std::string& label) {
    return *static_cast<Record*>(file(label).buffer());
  }
  // Whether the file's database and table are there (it holds records).
  bool present(const std::string& label);
  // The next identifier of a file: the highest in its identifier key + 1,
  // 1 for an empty or missing file.
  int32_t next_id(const std::string& label, const rt::Key& key, const std::string& field);
  // The set in the list of inventories (FIL), named "Imported" when the
  // list lacks it. False when that cannot be written (the file's error says why).
  bool list_set();

 private:
  struct Open {
    std::unique_ptr<data::RecordBuffer> buffer;
    std::unique_ptr<rt::RecordFile> file;
  };
  int32_t set_;
  std::map<std::string, Open> files_;
};

}  // namespace inv::importer
