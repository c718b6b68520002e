#pragma once
// A record file as the data's checks read it: its records in turn, a record
// looked up by the value of one of its fields, and its records in the order
// of a key. Two kinds: records held in memory already (tests, small files),
// and a file read from its database a record at a time, in constant memory
// whatever its size (`inv check` at a million items).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/stored_records.h"

namespace inv::data {

class CheckedFile {
 public:
  virtual ~CheckedFile() = default;
  virtual const CatalogFile& file() const = 0;
  virtual bool present() const = 0;
  // A failure other than a missing database or table: 0, or its code and words.
  virtual int error() const = 0;
  virtual std::string error_text() const = 0;
  // Every record in the order the records were added.
  virtual void each(const std::function<void(int32_t pointer, const void* record)>& visit) = 0;
  // The record with the lowest pointer whose field `to` holds the value of
  // field `from` of `record` (strings as the keys compare them: letter case
  // and trailing blanks do not count), or nullptr; the data stays valid
  // until the next call.
  virtual const void* find(const rt::FieldDef& to, const rt::FieldDef& from, const void* record,
                           int32_t* pointer) = 0;
  // Every record the key holds (records with all parts blank left out
  // unless it keeps them), in the key's order, equal values by pointer.
  virtual void in_key_order(int key, const std::function<void(int32_t pointer, const void* record)>& visit) = 0;
};

// Over records read already; the file must outlive it.
std::unique_ptr<CheckedFile> checked_in_memory(const StoredFile& file);
// Over the file in the database file `database`, read as needed.
std::unique_ptr<CheckedFile> checked_on_disk(const CatalogFile& file, const std::filesystem::path& database);

}  // namespace inv::data
