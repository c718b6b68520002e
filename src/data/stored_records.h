#pragma once
// Every record of one file read into buffers of its own, through the
// record-file service, in the order the records were added: the tools that
// look at whole files (export, check, comparing two folders) work on these.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/record_catalog.h"

namespace inv::rt {
class Connection;
}

namespace inv::data {

struct StoredRecord {
  int32_t pointer = 0;
  std::unique_ptr<RecordBuffer> buffer;
  const void* data() const { return buffer->data(); }
};

struct StoredFile {
  const CatalogFile* file = nullptr;
  bool present = false;  // its database and table exist
  std::vector<StoredRecord> records;
  int error = 0;         // a failure other than a missing database or table
  std::string error_text;
};

// Reads the file from the database file `database`. A missing database or
// table is an empty file that is not present.
StoredFile read_stored_file(const CatalogFile& file, const std::filesystem::path& database);

// The same read a record at a time, in constant memory: `each` gets every
// record's pointer and buffer (one of its own, used again for the next)
// in the order the records were added. The result says whether the file is
// present and what failed; its records stay empty.
StoredFile each_stored_record(const CatalogFile& file, const std::filesystem::path& database,
                              const std::function<void(int32_t pointer, const RecordBuffer& record)>& each);

// One read transaction over a database while it lasts, so that the files
// read from it meanwhile are seen as of one moment; nothing when the
// database cannot be opened (each file then reports why).
class ReadTogether {
 public:
  explicit ReadTogether(const std::filesystem::path& database);
  ~ReadTogether();
  ReadTogether(const ReadTogether&) = delete;
  ReadTogether& operator=(const ReadTogether&) = delete;

 private:
  std::shared_ptr<rt::Connection> connection_;
  bool begun_ = false;
};

// The files of a set in the working directory root, by label.
std::map<std::string, StoredFile> read_set(const std::filesystem::path& root, int32_t set);
// The shared files (FIL, PRNCFG, invcfg), by label.
std::map<std::string, StoredFile> read_shared(const std::filesystem::path& root);
// The kit's files (DAD_Help, LDycm), by label.
std::map<std::string, StoredFile> read_kit(const std::filesystem::path& root);

// The first field in which two records of a file differ, empty when equal.
std::string first_difference(const rt::FileDef& def, const void* a, const void* b);

}  // namespace inv::data
